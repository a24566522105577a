-- Korvalis 5: initial data (version row, lookup tables, barcode substitutions).
-- Engine-neutral; runs after schema.sql, as it stands in either client:
--   sqlite3 -bail korvalis5.db < daten.sql
--   psql -v ON_ERROR_STOP=1 -d korvalis5 -f daten.sql
-- One transaction: on a database that already holds these rows nothing is written.

BEGIN;

-- Schema version
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2) VALUES ('000', 'DB-VER', 'Version der Datenbank', 10, 'Versionsnummer', '', '');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'DB-VER', '5.4.4.0', 'Version des Datenbankschemas', 5440);

-- Participant states and withdrawal reasons
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN) VALUES ('000', 'Streichungen', 'Ursachen für Streichen aus WK-Liste', 2);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Streichungen', '0', 'Aktiv', 0);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Streichungen', '11', 'verletzt', 0);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Streichungen', '12', 'disqualifiziert', 0);

-- How penalties count when the winner is decided
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN) VALUES ('000', 'Strafen', 'Bedeutung der Strafen für Ermittlung Sieger', 1);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Strafen', 'X', 'in INI-Datei gesetzt');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Strafen', '0', 'keine Relevanz');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Strafen', '1', 'nur im Golden Score');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Strafen', '2', 'werden immer berücksichtigt');

-- Texts of the mat preview (only rows with value 0 are shown)
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT) VALUES ('000', 'Infotexte', 'Texte für Mattenbelegung', 3, 'Gesperrt (<>0)');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Infotexte', '010', 'Herzlich Willkommen', 1);

-- Mats with their shortcut keys
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1) VALUES ('000', 'Matten', 'Bezeichnungen für Wettkampfflächen', 3, 'Gesperrt (<>0)', 'Shortcut');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT, TPZUS1) VALUES ('000', 'Matten', 'M1', 'Matte 1', 0, 'F1');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT, TPZUS1) VALUES ('000', 'Matten', 'M2', 'Matte 2', 0, 'F2');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT, TPZUS1) VALUES ('000', 'Matten', 'M3', 'Matte 3', 0, 'F3');

-- Processing status of a weight class; the value is the length of the
-- progress bar (0 to 20). 0, 4, 6 and 8 are set by the program itself.
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2) VALUES ('000', 'Status', 'Status der Gewichtsklassen', 2, 'Fortschritt (0-20)', '', '');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '0', 'neu', 0);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '1', 'Wiegen abgeschlossen', 2);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '2', 'Liste erstellt', 4);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '3', 'Liste gedruckt', 6);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '4', 'auf der Matte', 10);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '6', 'letzte Kämpfe', 15);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '8', 'beendet', 18);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Status', '9', 'abgeschlossen/gedruckt', 20);

-- Weight tables: key = table, description = classes separated by ";"
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2) VALUES ('000', 'Gewichtsklassen', 'Gewichtstabellen (Klassen durch ; getrennt)', 20, '', '', '');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'M-SEN', '-60;-66;-73;-81;-90;-100;+100');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'W-SEN', '-48;-52;-57;-63;-70;-78;+78');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'M-U21', '-60;-66;-73;-81;-90;-100;+100');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'W-U21', '-48;-52;-57;-63;-70;-78;+78');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'M-U18', '-46;-50;-55;-60;-66;-73;-81;-90;+90');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'W-U18', '-40;-44;-48;-52;-57;-63;-70;-78;+78');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'M-U15', '-34;-37;-40;-43;-46;-50;-55;-60;-66;+66');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'W-U15', '-33;-36;-40;-44;-48;-52;-57;-63;+63');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'M-U13', '-28;-31;-34;-37;-40;-43;-46;-50;-55;+55');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'W-U13', '-27;-30;-33;-36;-40;-44;-48;-52;-57;+57');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'M-U11', '-23;-25;-27;-29;-31;-34;-37;-40;-43;-46;+46');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Gewichtsklassen', 'W-U11', '-22;-24;-26;-28;-30;-33;-36;-40;-44;-48;+48');

-- Regional associations. The usual short codes collide between states
-- (BJV, HJV), so every state has a code of its own. The value is the first
-- lot number of the association's block in the championship import.
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2) VALUES ('000', 'Verband', 'Landesverbände', 20, 'Erste Los-Nr. (Import)', '', '');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'BAD', 'Badischer Judo-Verband', 100);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'WJV', 'Württembergischer Judo-Verband', 200);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'BAY', 'Bayerischer Judo-Verband', 300);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'JVB', 'Judo-Verband Berlin', 400);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'BRB', 'Brandenburgischer Judo-Verband', 500);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'BRE', 'Bremer Judo-Verband', 600);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'HAM', 'Hamburger Judo-Verband', 700);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'HES', 'Hessischer Judo-Verband', 800);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'JVMV', 'Judo-Verband Mecklenburg-Vorpommern', 900);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'NJV', 'Niedersächsischer Judo-Verband', 1000);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'NWJV', 'Nordrhein-Westfälischer Judo-Verband', 1100);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'JVR', 'Judo-Verband Rheinland', 1200);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'JVP', 'Judo-Verband Pfalz', 1300);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'SJB', 'Saarländischer Judo-Bund', 1400);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'SAC', 'Judo-Verband Sachsen', 1500);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'JVST', 'Judo-Verband Sachsen-Anhalt', 1600);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'SHL', 'Judo-Verband Schleswig-Holstein', 1700);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Verband', 'THU', 'Thüringer Judo-Verband', 1800);

-- Team points per place (keys as the place texts begin)
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2) VALUES ('000', 'Teamwertung', 'Punkte je Platz für die Teamwertung', 5, 'Punkte', '', '');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Teamwertung', '1.', '1. Platz', 7);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Teamwertung', '2.', '2. Platz', 5);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Teamwertung', '3.', '3. Platz', 3);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Teamwertung', '5.', '5. Platz', 2);
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ, TPWERT) VALUES ('000', 'Teamwertung', '7.', '7. Platz', 1);

-- Entry-fee receipt: header lines, text before the amount, body lines in key order
INSERT INTO tabkopf (TKFIRM, TKTAB, TKBEZ, TKKLEN, TKWERT, TKZUS1, TKZUS2) VALUES ('000', 'Startgeldbeleg', 'Texte für Startgeldbeleg', 10, '', '', '');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'KOPF1', 'Quittung über Startgeld');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'KOPF2', 'Ausrichter: ____________________________');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'KOPF3', 'Anschrift: _____________________________');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'KOPF4', 'Bankverbindung: ________________________');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'BETRAG', 'Betrag:');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'TEXT01', 'Das Startgeld für die gemeldeten Teilnehmer');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'TEXT02', 'des oben genannten Vereins wurde bar erhalten.');
INSERT INTO tabpos (TPFIRM, TPTAB, TPKEY, TPBEZ) VALUES ('000', 'Startgeldbeleg', 'TEXT03', 'Unterschrift Ausrichter: ________________');

-- Barcode substitutions: inside a barcode a character outside
-- A-Z, 0-9, "+", "-", " ", "/" is written as "%" and one replacement
-- character. Each replacement character is used once; "B" stands for a blank.
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('Ä', 'A');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('Ö', 'O');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('Ü', 'U');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('ä', '1');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('ö', '2');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('ü', '3');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('ß', 'S');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('.', 'P');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES (',', 'K');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('&', 'X');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('(', 'L');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES (')', 'R');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES (':', 'D');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('''', 'Q');
INSERT INTO bc_convert (CDORG, CDBARC) VALUES ('%', 'Z');

COMMIT;
