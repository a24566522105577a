#pragma once
// Values the windows hand to each other: one instance owned by the shell and
// given, with the data module, to every window when it is created.

#include <QString>
#include <QVariantList>

struct Laufzeitwerte {
    QString akt_wknr;            // current competition; empty or "0" = none
    QString akt_wkbez;
    QString akt_user;
    bool blau_oben = false;
    int drucker_index = 4765;    // 4765 = no printer chosen
    QString drucker_name;        // the printer chosen with "Drucker wählen"
    bool drucker_pdf = false;    // the PDF printer was chosen there (it has no name)
    QString drucker_pdf_datei;   // the file named with it

    QString auswahl_key;
    QString auswahl_text;
    QString auswahl_zus1;
    QString auswahl_zus2;
    int auswahl_zahl = 0;
    QString auswahl_datum;
    QString auswahl_sql;         // select text of the last participant search
    QVariantList auswahl_werte;  // the values bound to its placeholders
    bool eingabe_ok = false;

    QString wiegen_akid;         // weigh-in presets
    QString wiegen_mw = QStringLiteral("M");
    bool wiegen_aktiv = false;   // the weigh-in handed a new participant to the desk
    QString urkunde_dokument;    // document chosen for certificates

    // A value that sorts at or before "0" means no competition.
    bool wettkampf_gewaehlt() const;
    // akt_wknr as a number, 0 when none.
    int wknr() const;
};
