-- Korvalis 5: tables, keys and views of the database (PostgreSQL).
-- Runs on a fresh empty database: psql -v ON_ERROR_STOP=1 -d korvalis5 -f schema.sql
-- Afterwards: daten.sql, then vorlagen.sql.
-- The whole script is one transaction; on an existing database it stops at
-- the first CREATE and leaves the database as it was.
-- Keep in step with sql/sqlite/schema.sql (only the type of real numbers differs).

BEGIN;

-- Competition header
CREATE TABLE wettkampf (
  WKWKNR integer NOT NULL,
  WKBEZ varchar(60) NOT NULL DEFAULT '',
  WKDATU integer NOT NULL DEFAULT 0,
  WKORT varchar(60) NOT NULL DEFAULT '',
  WKLTG varchar(60) NOT NULL DEFAULT '',
  WKSGLD double precision NOT NULL DEFAULT 0,
  WKTEXT varchar(60) NOT NULL DEFAULT '',
  WKAUSW varchar(20) NOT NULL DEFAULT '',
  WKFLDJ integer NOT NULL DEFAULT 0,
  WKFLDL integer NOT NULL DEFAULT 0,
  WKFLDP integer NOT NULL DEFAULT 0,
  WKFLDB integer NOT NULL DEFAULT 0,
  WKFLDS integer NOT NULL DEFAULT 0,
  WKUSER varchar(30) NOT NULL DEFAULT '',
  WKAEDA integer NOT NULL DEFAULT 0,
  WKAETI integer NOT NULL DEFAULT 0,
  WKERUS varchar(30) NOT NULL DEFAULT '',
  WKERDA integer NOT NULL DEFAULT 0,
  WKERTI integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_wettkampf PRIMARY KEY (WKWKNR)
);

-- Age classes with their fight rules
CREATE TABLE klassen (
  AKWKNR integer NOT NULL,
  AKAKID varchar(20) NOT NULL,
  AKTEXT varchar(20) NOT NULL DEFAULT '',
  AKGEWT varchar(20) NOT NULL DEFAULT '',
  AKJGMI integer NOT NULL DEFAULT 0,
  AKJGMA integer NOT NULL DEFAULT 0,
  AKMW varchar(20) NOT NULL DEFAULT '',
  AKKATI integer NOT NULL DEFAULT 0,
  AKGSTI integer NOT NULL DEFAULT 0,
  AKWAZA integer NOT NULL DEFAULT 0,
  AKYUKO integer NOT NULL DEFAULT 0,
  AK2WAZ integer NOT NULL DEFAULT 0,
  AKMSHD integer NOT NULL DEFAULT 4,
  AKHGTM integer NOT NULL DEFAULT 20,
  AKHTG2 integer NOT NULL DEFAULT 20,
  AKRSTR varchar(10) NOT NULL DEFAULT 'X',
  CONSTRAINT pk_klassen PRIMARY KEY (AKWKNR, AKAKID)
);

-- Weight classes of an age class
CREATE TABLE gew_klassen (
  GKWKNR integer NOT NULL,
  GKAKID varchar(20) NOT NULL,
  GKGEWK varchar(10) NOT NULL,
  GKSORT integer NOT NULL DEFAULT 0,
  GKGEWN integer NOT NULL DEFAULT 0,
  GKSTAT integer NOT NULL DEFAULT 0,
  GKMATT varchar(20) NOT NULL DEFAULT '',
  GKTEXT varchar(80) NOT NULL DEFAULT '',
  GKLTYP varchar(20) NOT NULL DEFAULT '',
  CONSTRAINT pk_gew_klassen PRIMARY KEY (GKWKNR, GKAKID, GKGEWK)
);

-- Participants
CREATE TABLE starter (
  STWKNR integer NOT NULL,
  STSTNR integer NOT NULL,
  STNAME varchar(30) NOT NULL DEFAULT '',
  STVNAM varchar(30) NOT NULL DEFAULT '',
  STAKID varchar(20) NOT NULL DEFAULT '',
  STGEWK varchar(10) NOT NULL DEFAULT '',
  STJG integer NOT NULL DEFAULT 0,
  STLOS integer NOT NULL DEFAULT 0,
  STGEWN double precision NOT NULL DEFAULT 0,
  STPLTZ varchar(10) NOT NULL DEFAULT '',
  STSETZ integer NOT NULL DEFAULT 0,
  STTEXT varchar(20) NOT NULL DEFAULT '',
  STSORT integer NOT NULL DEFAULT 0,
  STSTAT integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_starter PRIMARY KEY (STWKNR, STSTNR)
);
CREATE INDEX ix_starter_klasse ON starter (STWKNR, STAKID, STGEWK);
CREATE INDEX ix_starter_los ON starter (STWKNR, STLOS);

-- Clubs of a competition
CREATE TABLE vereine (
  VEWKNR integer NOT NULL,
  VELOS integer NOT NULL,
  VENAME varchar(30) NOT NULL DEFAULT '',
  VENAME_UPC varchar(30) NOT NULL DEFAULT '',
  VEVERB varchar(20) NOT NULL DEFAULT '',
  VEORT varchar(30) NOT NULL DEFAULT '',
  VEMLDG integer NOT NULL DEFAULT 0,
  VEANZA integer NOT NULL DEFAULT 0,
  VESGLD integer NOT NULL DEFAULT 0,
  VEPKTE integer NOT NULL DEFAULT 0,
  VETEXT varchar(60) NOT NULL DEFAULT '',
  VEALOS integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_vereine PRIMARY KEY (VEWKNR, VELOS)
);

-- Scratch rows of team-scoring runs
CREATE TABLE temp_vereine (
  TMLFDN integer NOT NULL DEFAULT 0,
  TMUSER varchar(30) NOT NULL DEFAULT '',
  TMWKNR integer NOT NULL DEFAULT 0,
  TMLOS integer NOT NULL DEFAULT 0,
  TMVERN varchar(30) NOT NULL DEFAULT '',
  TMVERB varchar(20) NOT NULL DEFAULT '',
  TMPKTE integer NOT NULL DEFAULT 0
);
CREATE INDEX ix_temp_vereine_lauf ON temp_vereine (TMLFDN);
CREATE INDEX ix_temp_vereine_user ON temp_vereine (TMUSER);

-- Directory of known clubs (club-list download)
CREATE TABLE vereinsliste (
  VLVEID integer NOT NULL DEFAULT 0,
  VLNAME varchar(100) NOT NULL DEFAULT '',
  VLVERN varchar(100) NOT NULL DEFAULT '',
  VLNAME_UPC varchar(100) NOT NULL DEFAULT '',
  VLVERB varchar(20) NOT NULL DEFAULT ''
);
CREATE INDEX ix_vereinsliste_name ON vereinsliste (VLNAME, VLVERB);
CREATE INDEX ix_vereinsliste_verband ON vereinsliste (VLVERB);

-- Lookup tables: headers and rows
CREATE TABLE tabkopf (
  TKFIRM varchar(20) NOT NULL,
  TKTAB varchar(20) NOT NULL,
  TKBEZ varchar(60) NOT NULL DEFAULT '',
  TKKLEN integer NOT NULL DEFAULT 0,
  TKWERT varchar(30) NOT NULL DEFAULT '',
  TKZUS1 varchar(30) NOT NULL DEFAULT '',
  TKZUS2 varchar(30) NOT NULL DEFAULT '',
  CONSTRAINT pk_tabkopf PRIMARY KEY (TKFIRM, TKTAB)
);

CREATE TABLE tabpos (
  TPFIRM varchar(20) NOT NULL,
  TPTAB varchar(20) NOT NULL,
  TPKEY varchar(20) NOT NULL,
  TPBEZ varchar(255) NOT NULL DEFAULT '',
  TPWERT double precision NOT NULL DEFAULT 0,
  TPZUS1 varchar(60) NOT NULL DEFAULT '',
  TPZUS2 varchar(60) NOT NULL DEFAULT '',
  TPZUS3 varchar(60) NOT NULL DEFAULT '',
  TPNUM1 integer NOT NULL DEFAULT 0,
  TPNUM2 integer NOT NULL DEFAULT 0,
  TPZAHL double precision NOT NULL DEFAULT 0,
  TPUSER varchar(30) NOT NULL DEFAULT '',
  TPAEDA integer NOT NULL DEFAULT 0,
  TPAETI integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_tabpos PRIMARY KEY (TPFIRM, TPTAB, TPKEY)
);

-- Barcode character substitutions; a replacement character may be entered
-- twice by mistake (decoding then reports it), so CDBARC is not unique.
CREATE TABLE bc_convert (
  CDORG varchar(20) NOT NULL,
  CDBARC varchar(20) NOT NULL DEFAULT '',
  CONSTRAINT pk_bc_convert PRIMARY KEY (CDORG)
);
CREATE INDEX ix_bc_convert_barc ON bc_convert (CDBARC);

-- Competition lists: one row per position of the list of a weight class.
-- WLBLAU/WLWEIS stay empty (NULL) until the fight is first filled.
CREATE TABLE wk_liste (
  WLWKNR integer NOT NULL,
  WLAKID varchar(20) NOT NULL,
  WLGEWK varchar(10) NOT NULL,
  WLLTYP varchar(20) NOT NULL DEFAULT '',
  WLLPOS integer NOT NULL,
  WLSTNR integer NOT NULL DEFAULT -1,
  WLBLAU integer,
  WLWEIS integer,
  WLSTAT smallint NOT NULL DEFAULT 0,
  WLWRTG varchar(20) NOT NULL DEFAULT '',
  WLZEIT varchar(20) NOT NULL DEFAULT '',
  WLTEXT varchar(255) NOT NULL DEFAULT '',
  WLDEL smallint NOT NULL DEFAULT 0,
  WLSORT integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_wk_liste PRIMARY KEY (WLWKNR, WLAKID, WLGEWK, WLLPOS)
);
CREATE INDEX ix_wk_liste_aufruf ON wk_liste (WLWKNR, WLAKID, WLGEWK, WLSORT);
CREATE INDEX ix_wk_liste_blau ON wk_liste (WLWKNR, WLBLAU);
CREATE INDEX ix_wk_liste_weiss ON wk_liste (WLWKNR, WLWEIS);

-- List templates: one row per list type and one per fight of a type
CREATE TABLE listkopf (
  LKLTYP varchar(20) NOT NULL,
  LKLBEZ varchar(60) NOT NULL DEFAULT '',
  LKMAXT integer NOT NULL DEFAULT 0,
  LKSORT integer NOT NULL DEFAULT 0,
  LKTABK integer NOT NULL DEFAULT 0,
  LKPOOL integer NOT NULL DEFAULT 0,
  LKTRPO integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_listkopf PRIMARY KEY (LKLTYP)
);

CREATE TABLE listdef (
  LDLTYP varchar(20) NOT NULL,
  LDLPOS integer NOT NULL,
  LDBLAU integer NOT NULL DEFAULT 0,
  LDWEIS integer NOT NULL DEFAULT 0,
  LDSIEG integer NOT NULL DEFAULT 0,
  LDVERL integer NOT NULL DEFAULT 0,
  LDTEXT varchar(50) NOT NULL DEFAULT '',
  CONSTRAINT pk_listdef PRIMARY KEY (LDLTYP, LDLPOS)
);

-- Fight protocol: one row per scoring event
CREATE TABLE wk_protokoll (
  WPWKNR integer NOT NULL DEFAULT 0,
  WPAKID varchar(20) NOT NULL DEFAULT '',
  WPGEWK varchar(10) NOT NULL DEFAULT '',
  WPLPOS integer NOT NULL DEFAULT 0,
  WPZEIT integer NOT NULL DEFAULT 0,
  WPTEXT varchar(80) NOT NULL DEFAULT '',
  WPAKTI varchar(10) NOT NULL DEFAULT '',
  WPSTAT integer NOT NULL DEFAULT 0
);
CREATE INDEX ix_wk_protokoll_kampf ON wk_protokoll (WPWKNR, WPAKID, WPGEWK, WPLPOS);

-- Mat assignment: one row per mat and competition
CREATE TABLE matten_belegung (
  MBWKNR integer NOT NULL,
  MBMATT varchar(20) NOT NULL,
  MBTXT2 varchar(60) NOT NULL DEFAULT '',
  MBAKID varchar(20) NOT NULL DEFAULT '',
  MBGEWK varchar(10) NOT NULL DEFAULT '',
  MBKMPF varchar(255) NOT NULL DEFAULT '',
  MBAKTV integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_matten_belegung PRIMARY KEY (MBWKNR, MBMATT)
);

-- Fights a scoreboard has loaded: one fight is held by one mat at a time,
-- with the fighters it was loaded with and the rules it runs under.
CREATE TABLE kampf_reservierung (
  KRWKNR integer NOT NULL,
  KRAKID varchar(20) NOT NULL,
  KRGEWK varchar(10) NOT NULL,
  KRLPOS integer NOT NULL,
  KRMATT varchar(60) NOT NULL,
  KRBLAU integer NOT NULL DEFAULT 0,
  KRWEIS integer NOT NULL DEFAULT 0,
  KRREGL varchar(1000) NOT NULL DEFAULT '',
  KRDATU integer NOT NULL DEFAULT 0,
  KRZEIT integer NOT NULL DEFAULT 0,
  CONSTRAINT pk_kampf_reservierung PRIMARY KEY (KRWKNR, KRAKID, KRGEWK, KRLPOS),
  CONSTRAINT uq_kampf_reservierung_matte UNIQUE (KRWKNR, KRMATT)
);

-- Events of the fight a mat is running, in their order (key text as the
-- display's key table writes it, empty for a timer event).
CREATE TABLE kampf_ereignis (
  KEWKNR integer NOT NULL,
  KEMATT varchar(60) NOT NULL,
  KELFDN integer NOT NULL,
  KEMS bigint NOT NULL,
  KETAST varchar(20) NOT NULL DEFAULT '',
  CONSTRAINT pk_kampf_ereignis PRIMARY KEY (KEWKNR, KEMATT, KELFDN)
);

-- International rule preset chosen for an age class ('2018', '2025').
CREATE TABLE klassen_regelwerk (
  RWWKNR integer NOT NULL,
  RWAKID varchar(20) NOT NULL,
  RWJAHR varchar(4) NOT NULL DEFAULT '',
  CONSTRAINT pk_klassen_regelwerk PRIMARY KEY (RWWKNR, RWAKID)
);

-- The fights of all lists with both fighters (side 0 or -1: empty columns).
CREATE VIEW v_wkliste_kaempfe AS
SELECT wl.WLWKNR, wl.WLAKID, wl.WLGEWK, wl.WLLTYP, wl.WLLPOS, wl.WLSTNR,
       wl.WLBLAU, wl.WLWEIS, wl.WLSTAT, wl.WLWRTG, wl.WLZEIT, wl.WLTEXT,
       wl.WLDEL, wl.WLSORT,
       ld.LDTEXT AS WLLTXT,
       sb.STNAME AS STNAME_blau, sb.STVNAM AS STVNAM_blau, sb.STJG AS STJG_blau,
       sb.STPLTZ AS STPLTZ_blau, vb.VENAME AS VENAME_blau, vb.VEVERB AS VEVERB_blau,
       sw.STNAME AS STNAME_weiss, sw.STVNAM AS STVNAM_weiss, sw.STJG AS STJG_weiss,
       sw.STPLTZ AS STPLTZ_weiss, vw.VENAME AS VENAME_weiss, vw.VEVERB AS VEVERB_weiss
  FROM wk_liste wl
  LEFT JOIN listdef ld ON ld.LDLTYP = wl.WLLTYP AND ld.LDLPOS = wl.WLLPOS
  LEFT JOIN starter sb ON sb.STWKNR = wl.WLWKNR AND sb.STSTNR = wl.WLBLAU
  LEFT JOIN vereine vb ON vb.VEWKNR = sb.STWKNR AND vb.VELOS = sb.STLOS
  LEFT JOIN starter sw ON sw.STWKNR = wl.WLWKNR AND sw.STSTNR = wl.WLWEIS
  LEFT JOIN vereine vw ON vw.VEWKNR = sw.STWKNR AND vw.VELOS = sw.STLOS
 WHERE wl.WLLPOS < 1000;

-- The fights for the list export, with blue, white and the winner.
CREATE VIEW V_wkliste_export AS
SELECT wl.WLWKNR, wl.WLAKID, wl.WLGEWK, wl.WLLTYP, wl.WLLPOS, wl.WLSTNR,
       wl.WLWRTG, wl.WLZEIT, wl.WLBLAU, wl.WLWEIS, wl.WLSTAT, wl.WLTEXT,
       sb.STNAME AS STNAME_Blau, sb.STVNAM AS STVNAM_Blau,
       vb.VENAME AS VENAME_Blau, vb.VEVERB AS VEVERB_Blau,
       sw.STNAME AS STNAME_Weiss, sw.STVNAM AS STVNAM_Weiss,
       vw.VENAME AS VENAME_Weiss, vw.VEVERB AS VEVERB_Weiss,
       ss.STNAME AS STNAME_Sieger, ss.STVNAM AS STVNAM_Sieger,
       vs.VENAME AS VENAME_Sieger, vs.VEVERB AS VEVERB_Sieger
  FROM wk_liste wl
  LEFT JOIN starter sb ON sb.STWKNR = wl.WLWKNR AND sb.STSTNR = wl.WLBLAU
  LEFT JOIN vereine vb ON vb.VEWKNR = sb.STWKNR AND vb.VELOS = sb.STLOS
  LEFT JOIN starter sw ON sw.STWKNR = wl.WLWKNR AND sw.STSTNR = wl.WLWEIS
  LEFT JOIN vereine vw ON vw.VEWKNR = sw.STWKNR AND vw.VELOS = sw.STLOS
  LEFT JOIN starter ss ON ss.STWKNR = wl.WLWKNR AND ss.STSTNR = wl.WLSTNR
  LEFT JOIN vereine vs ON vs.VEWKNR = ss.STWKNR AND vs.VELOS = ss.STLOS
 WHERE wl.WLLPOS < 1000;

-- Medal table by association: the first character of the place (leading
-- blanks removed) counts; tie-break (#), friendly-fight ($) and "ohne"
-- classes count nowhere; associations need a "Verband" lookup row.
CREATE VIEW v_medaillen_verband AS
SELECT ve.VEVERB AS VEVERB, tp.TPBEZ AS TPBEZ,
       sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '1' THEN 1 ELSE 0 END) AS P1,
       sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '2' THEN 1 ELSE 0 END) AS P2,
       sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '3' THEN 1 ELSE 0 END) AS P3,
       sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '5' THEN 1 ELSE 0 END) AS P5,
       sum(CASE WHEN substr(ltrim(st.STPLTZ), 1, 1) = '7' THEN 1 ELSE 0 END) AS P7,
       count(*) AS TN,
       st.STWKNR AS STWKNR
  FROM starter st
  INNER JOIN vereine ve ON ve.VEWKNR = st.STWKNR AND ve.VELOS = st.STLOS
  INNER JOIN tabpos tp ON tp.TPFIRM = '000' AND tp.TPTAB = 'Verband' AND tp.TPKEY = ve.VEVERB
 WHERE st.STGEWK NOT LIKE '%#%'
   AND st.STGEWK NOT LIKE '%$%'
   AND upper(rtrim(st.STGEWK)) <> 'OHNE'
 GROUP BY st.STWKNR, ve.VEVERB, tp.TPBEZ
 ORDER BY st.STWKNR, P1 DESC, P2 DESC, P3 DESC, P5 DESC, P7 DESC, TN DESC, ve.VEVERB;

COMMIT;
