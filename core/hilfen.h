#pragma once
// Small stateless helpers shared by every window: dates and times as integers,
// the start-number check digit, string and number conversions.

#include "core/ziffern.h"

#include <QString>
#include <QtGlobal>

// Dates are stored as yyyymmdd, times as hhmmss.
int datum_zahl(const QString& text);
QString zahl_datum(int zahl);
int zeit_zahl(const QString& text);
int heute();
int jetzt();
QString sekunden_text(int sekunden, bool mit_stunden);
int sekunden_lesen(const QString& text);

bool ist_ganzzahl(const QString& text);
bool ist_zahl(const QString& text);
// Reads a real number in the system's number format (decimal comma); 0 when invalid.
double zahl_lesen(const QString& text, bool* ok = nullptr);
bool prozent_lesen(const QString& text, int& out);
// A colour written "$RRGGBB"; out receives the platform value 0xBBGGRR.
bool farbe_lesen(const QString& text, quint32& out);
QString nullen(qint64 zahl, int breite, bool tausender);
QString reell_text(double wert, int stellen);

QString rtrim(const QString& text);
QString ltrim(const QString& text);
QString ohne_blanks(const QString& text);
QString gross(const QString& text);
QChar klein_zeichen(QChar c);
QString namen_schreibweise(const QString& text);
QString bool_text(bool flag);
int max(int a, int b);
int min(int a, int b);
QString wiederholen(const QString& text, int anzahl, int grenze);
QString ersetzen(const QString& muster, const QString& text, const QString& ersatz);
QString erstes_feld(QString& liste);
QString erstes_feld_bis(QString& liste, QChar trenner);
QString bis_punkt(const QString& text);
// The number of a place text: "1." and "3.2" give 1 and 3, "10." gives 10;
// blanks around it do not count; 0 when the text names no place ("", "ohne").
// Every evaluation and export reads places through this.
int platz_nummer(const QString& platz);
int pruefziffer(qint64 zahl);

QString windows_user();
QString rechnername();

// Default database password for a login; the defaults are settings of section
// `database` (pw_sa, pw_sql_user, pw_kv_user). Other logins keep `passwort`.
QString passwort_fuer(const QString& login, const QString& passwort = QString());

// Club id from a text ending in "(123)"; 0 when there is none.
int get_vereins_id(const QString& text);
QString reiner_vereinsname(const QString& name);
