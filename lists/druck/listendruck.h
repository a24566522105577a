#pragma once
// Printing of the competition lists: every weight class is one job whose
// sheets are laid out from the list type's template and the list rows as
// they stand, so a list printed during the day shows the results entered so
// far. The sheets are painted onto any paged device: a printer, a PDF file,
// a preview.

#include "lists/druck/druckblatt.h"

#include <QList>
#include <QString>

#include <optional>

class QImage;
class QPagedPaintDevice;
class QPainter;
class Tdm;
class Listendaten;

// The parts of a list ticked for printing.
struct Druckteile {
    bool hauptrunde = false;
    bool trostrunde = false;
    bool finalrunde = false;
    bool irgendeiner() const { return hauptrunde || trostrunde || finalrunde; }
};

enum class Druckart { Wettkampfliste, Stichkampfliste, Freundschaftskaempfe };

// "Wettkampfliste_" / "Stichkampfliste_" / "Freundschaftskaempfe_" + age
// class + "_" + weight class, blanks removed.
QString auftragstitel(Druckart art, const QString& akid, const QString& gewk);

// The sheets of a list for the ticked parts.
QList<Druckblatt> listenblaetter(const Listendaten& daten, const Druckteile& teile);

// One weight class as a job; nullopt with the message number on failure.
std::optional<Listenauftrag> listendruck(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                        const Druckteile& teile, bool blau_oben, int& meldung);
// The tie-break list of an extra class ("-66#1"): 31069 without "#" from the
// third character on, 31070 unless three participants, 31071 without exactly
// one list type, 31072 when it is not a tie-break type.
std::optional<Listenauftrag> stichkampfdruck(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                            bool blau_oben, int& meldung);
// The friendly-fight list: the table sheet.
std::optional<Listenauftrag> zusatzkampfdruck(Tdm& dm, int wknr, const QString& akid, const QString& gewk,
                                             bool blau_oben, int& meldung);

// The printed name of a tie-break class: "-66#1" gives "-66 (1)".
QString stichkampf_titel(const QString& gewk);

// Paints sheets one after another onto a paged device (A4 portrait, the
// layout scaled to the page).
class Blattmaler {
public:
    explicit Blattmaler(QPagedPaintDevice& geraet);
    ~Blattmaler();
    // Sets the page up and begins painting; false when the device refuses.
    bool beginnen();
    void malen(const Druckblatt& blatt);
    bool beenden();

private:
    QPagedPaintDevice& m_geraet;
    QPainter* m_maler;
    bool m_erste = true;
};

// Paints one sheet in layout units (hundredths of a millimetre).
void blatt_malen(QPainter& maler, const Druckblatt& blatt);
// Writes the jobs into one PDF file, one sheet a page.
bool auftraege_pdf(const QList<Listenauftrag>& auftraege, const QString& datei);
// A sheet as a picture `breite` pixels wide.
QImage blatt_bild(const Druckblatt& blatt, int breite);
