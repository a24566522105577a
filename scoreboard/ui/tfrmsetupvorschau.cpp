/*
 * Edits the rows of table matten_belegung for the loaded competition in a record window: each row
 * is keyed by a mat (MBMATT) and holds a description, an age class, a weight class, a fight
 * selection and an active flag. The constructor builds the grid columns and edit fields, registers
 * each field with the record control and then loads the rows, while abfrage supplies their query.
 * check_zusammen runs the key, age-class and weight-class checks for one field name or for "*".
 * satz_schreiben and satz_loeschen pass the field values or the key to the mat functions and
 * report 19902 when these fail.
 */
#include "scoreboard/ui/tfrmsetupvorschau.h"

#include "core/hilfen.h"
#include "core/meldungen.h"
#include "scoreboard/mattenzuordnung.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>

TfrmSetupVorschau::TfrmSetupVorschau(Kontext& k, QWidget* eltern)
    : Satzfenster(k, QStringLiteral("KORVALIS - Setup Vorschau"), eltern)
{
    setObjectName(QStringLiteral("TfrmSetupVorschau"));
    m_panel->setObjectName(QStringLiteral("grpSatz"));
    // Each pair maps a table column to its grid heading, in the same order in which the edit rows
    // follow below.
    m_grid->spalten({{QStringLiteral("MBMATT"), QStringLiteral("Matte")},
                     {QStringLiteral("MBTXT2"), QStringLiteral("Bezeichnung")},
                     {QStringLiteral("MBAKID"), QStringLiteral("Altersklasse")},
                     {QStringLiteral("MBGEWK"), QStringLiteral("Gew.-Kl.")},
                     {QStringLiteral("MBKMPF"), QStringLiteral("Kämpfe")},
                     {QStringLiteral("MBAKTV"), QStringLiteral("Aktiv")}});
    edtMATT = eingabe(QStringLiteral("edtMATT"), 20);
    edtTXT2 = eingabe(QStringLiteral("edtTXT2"), 60);
    edtAKID = eingabe(QStringLiteral("edtAKID"), 20);
    edtGEWK = eingabe(QStringLiteral("edtGEWK"), 10);
    edtKMPF = eingabe(QStringLiteral("edtKMPF"), 255);
    chkAKTV = new QCheckBox(QStringLiteral("aktiv"), m_panel);
    chkAKTV->setObjectName(QStringLiteral("chkAKTV"));
    // Only the age class and weight class fields are coloured; these are also the two that get a
    // selection list through mit_auswahl below.
    for (QLineEdit* gelb : {edtAKID, edtGEWK})
        gelb->setStyleSheet(QStringLiteral("QLineEdit { background-color: yellow; }"));
    edtMATT->setFixedWidth(120);
    edtTXT2->setMinimumWidth(320);
    edtAKID->setFixedWidth(160);
    edtGEWK->setFixedWidth(100);
    edtKMPF->setMinimumWidth(320);
    zeile(QStringLiteral("Matte (kurz)"), {edtMATT});
    zeile(QStringLiteral("Bezeichnung"), {edtTXT2});
    zeile(QStringLiteral("Altersklasse"), {edtAKID});
    zeile(QStringLiteral("Gewichtsklasse"), {edtGEWK});
    zeile(QStringLiteral("Auswahl Kämpfe"), {edtKMPF},
          QStringLiteral("durch ; trennen - einzelne Kämpfe und von-bis; z.B. 1-17;33-36;57;58;59"));
    zeile(QString(), {chkAKTV});

    auto& s = steuerung();
    // The names given to pruefen ("MATT", "AKID", "GEWK") are the names that check_zusammen
    // compares against.
    s.feld(Satzfeld(QStringLiteral("MBMATT"), edtMATT).als_schluessel().pruefen(QStringLiteral("MATT")));
    s.feld(Satzfeld(QStringLiteral("MBTXT2"), edtTXT2));
    // If the context offers no age-class match code function, the selection returns an empty
    // string; otherwise it starts from the text already typed.
    s.feld(Satzfeld(QStringLiteral("MBAKID"), edtAKID).pruefen(QStringLiteral("AKID")).mit_auswahl([this, &k] {
        return k.fenster.matchcode_altersklassen ? k.fenster.matchcode_altersklassen(edtAKID->text()) : QString();
    }));
    // The weight-class selection is narrowed by the age class as typed, with trailing blanks
    // removed, so the age class should be filled in first.
    s.feld(Satzfeld(QStringLiteral("MBGEWK"), edtGEWK).pruefen(QStringLiteral("GEWK")).mit_auswahl([this, &k] {
        return k.fenster.matchcode_gewichtsklassen
                   ? k.fenster.matchcode_gewichtsklassen(rtrim(edtAKID->text()), edtGEWK->text())
                   : QString();
    }));
    s.feld(Satzfeld(QStringLiteral("MBKMPF"), edtKMPF));
    s.feld(Satzfeld(QStringLiteral("MBAKTV"), chkAKTV, QStringLiteral("1")));
    resize(820, 620);
    // Centring comes after the resize so that rect() already has the final size; a window without
    // a screen keeps its position.
    if (const QScreen* bild = screen())
        move(bild->availableGeometry().center() - rect().center());
    // Rows are read only after every column has its registered field.
    s.daten_lesen();
}

Sql TfrmSetupVorschau::abfrage()
{
    // Only the mats of the loaded competition are read, ordered by mat key.
    return Sql("select * from matten_belegung where MBWKNR = ? order by MBMATT", {lw().wknr()});
}

bool TfrmSetupVorschau::altersklasse_pruefen()
{
    QString akid = rtrim(edtAKID->text());
    if (akid.isEmpty())
        return true;
    // A check function from the context takes precedence; otherwise exactly one matching row in
    // klassen for this competition counts as valid. Example: "U15  " is trimmed to "U15", found
    // once, and the trimmed text is written back.
    const bool ok = m_k.fenster.pruefen_altersklasse
                        ? m_k.fenster.pruefen_altersklasse(akid)
                        : dm().anzahl_Saetze(Sql("select AKAKID from klassen where AKWKNR = ? and AKAKID = ?",
                                                 {lw().wknr(), akid})) == 1;
    if (!ok)
        return Satzsteuerung::fehler(edtAKID, 31002);
    // Writing the trimmed text back means the stored value carries no trailing blanks.
    edtAKID->setText(akid);
    return true;
}

bool TfrmSetupVorschau::gewichtsklasse_pruefen()
{
    QString gewk = rtrim(edtGEWK->text());
    if (gewk.isEmpty())
        return true;
    // The weight class is looked up under the age class as it stands now, so with an empty age
    // class it is checked against an empty AKID.
    const QString akid = rtrim(edtAKID->text());
    const bool ok = m_k.fenster.pruefen_gewichtsklasse
                        ? m_k.fenster.pruefen_gewichtsklasse(akid, gewk)
                        : dm().anzahl_Saetze(Sql("select GKGEWK from gew_klassen where GKWKNR = ? and GKAKID = ? "
                                                 "and GKGEWK = ?",
                                                 {lw().wknr(), akid, gewk})) == 1;
    if (!ok)
        return Satzsteuerung::fehler(edtGEWK, 31003);
    edtGEWK->setText(gewk);
    return true;
}

bool TfrmSetupVorschau::check_zusammen(const QString& feld)
{
    // "*" runs every check; any other name runs only the check of that field.
    const bool alle = feld == QLatin1String("*");
    auto pruefen = [&](const char* name) { return alle || feld == QLatin1String(name); };
    if (pruefen("MATT")) {
        // Only a new record is tested for a mat key that is already in use (18001), and this test
        // runs before the empty-key test (21001).
        if (steuerung().neu() && matte_vorhanden(dm(), lw().wknr(), rtrim(edtMATT->text())))
            return Satzsteuerung::fehler(edtMATT, 18001);
        if (rtrim(edtMATT->text()).isEmpty())
            return Satzsteuerung::fehler(edtMATT, 21001);
    }
    // Under "*" the age class is checked and trimmed before the weight class, so the weight-class
    // check sees the trimmed age class.
    if (pruefen("AKID") && !altersklasse_pruefen())
        return false;
    if (pruefen("GEWK") && !gewichtsklasse_pruefen())
        return false;
    return true;
}

bool TfrmSetupVorschau::satz_schreiben(bool neu)
{
    if (!matte_speichern(dm(), lw().wknr(), steuerung().werte(), neu)) {
        meldung(19902);
        return false;
    }
    return true;
}

bool TfrmSetupVorschau::satz_loeschen()
{
    if (!frage(QStringLiteral("Diesen Datensatz löschen ?")))
        return false;
    // The key to delete is taken from the current record's MBMATT value, not from the edit field.
    if (!matte_loeschen(dm(), lw().wknr(), steuerung().satz().value(QStringLiteral("MBMATT")).toString())) {
        meldung(19902);
        return false;
    }
    return true;
}
