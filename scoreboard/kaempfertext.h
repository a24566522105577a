#pragma once
// The texts of a fighter as the boards show them, from a row of
// v_wkliste_kaempfe: "Surname, first name" and "club/association".

#include <QString>

class QSqlRecord;

// Empty when both columns are empty (no fighter yet).
QString name_text(const QSqlRecord& r, const char* name, const char* vorname);
QString verein_text(const QSqlRecord& r, const char* verein, const char* verband);
