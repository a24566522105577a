#pragma once
// The HTML of a participant's page, a club's page and the call-up boards,
// from their JSON (webdaten.h). Every text goes through html_text(); links
// are relative to `wurzel`, the way back from the page to the root.

#include <QJsonObject>
#include <QString>

struct Vorschaufarben;

QString judoka_html(const QJsonObject& d, const QString& wurzel);
QString verein_html(const QJsonObject& d, const QString& wurzel);
// Every mat's line: the fight on the mat and two in preparation.
QString aufruf_html(const QJsonObject& d, const QString& wurzel, const Vorschaufarben& farben);
// One mat's board in large text (its JSON holds that one mat).
QString aufruf_matte_html(const QJsonObject& d, const Vorschaufarben& farben);

// "3 Kämpfe davor", "Als Nächstes", "Jetzt auf der Matte", "Noch nicht aufgerufen".
QString davor_text(int vor, bool auf_der_matte);
// What a participant's page says of where he stands ("Platz 3", "Ausgeschieden" ...).
QString stand_text(const QString& stand, const QString& platz);
