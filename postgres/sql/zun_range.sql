-- zdaterange: discrete, canonical form [), except that a range ending on the
-- last day of cycle 3300 keeps that bound inclusive.
SELECT r AS written, r::zdaterange AS canonical
  FROM (VALUES ('[5-540-1-1,5-540-1-10]'), ('(5-540-1-1,5-540-1-10)'), ('(5-540-1-1,5-540-1-10]'),
               ('[5-540-1-1,5-540-1-10)'), ('[5-540-1-1,5-540-1-1]'), ('(5-540-1-1,5-540-1-2)'),
               ('(5-540-1-1,)'), ('(,5-540-1-1]'), ('(,)'), ('empty'),
               ('[3300-1689-13-1,3300-1689-13-29]'), ('(3300-1689-13-28,3300-1689-13-29]'),
               ('[3300-1689-13-29,)'), ('(3300-1689-13-29,)'),
               ('[-3300-1-1-1,-3300-1-1-2)'), ('(,-3300-1-1-1]'), ('(,-3300-1-1-1)')) AS v(r);

-- A bound is the text between the brackets and the comma, spaces included,
-- which the strict text in refuses; the range prints without them.
SELECT '[-5-540-1-1, -5-540-1-9)'::zdaterange;
SELECT '[5-540-1-1, 5-540-1-9)'::zdaterange;
SELECT '[-5-540-1-1,-5-540-1-9)'::zdaterange;

-- Every canonical value prints as a text that reads back as itself.
SELECT r FROM (VALUES ('[3300-1689-13-1,3300-1689-13-29]'::zdaterange),
                      ('(3300-1689-13-28,)'), ('[-3300-1-1-1,-3300-1-1-1]'), ('(,3300-1689-13-29]'))
              AS v(r)
 WHERE r::text::zdaterange <> r;
SELECT upper('[3300-1689-13-1,3300-1689-13-29]'::zdaterange) AS last_day,
       upper_inc('[3300-1689-13-1,3300-1689-13-29]'::zdaterange) AS inclusive,
       '[3300-1689-13-1,3300-1689-13-29]'::zdaterange = '[3300-1689-13-1,3300-1689-13-29)' AS same_as_open;

-- Spellings of one range are equal; containment, overlap and the constructor.
SELECT '[5-540-1-1,5-540-1-10]'::zdaterange = '(5-539-12-30,5-540-1-11)' AS equal,
       zdaterange('5-540-1-1', '5-540-1-10', '[]') = '[5-540-1-1,5-540-1-11)' AS constructed,
       '[5-540-1-1,5-540-1-11)'::zdaterange @> '5-540-1-10'::zdate AS contains_last,
       '[5-540-1-1,5-540-1-11)'::zdaterange @> '5-540-1-11'::zdate AS contains_upper,
       '[5-540-1-1,5-540-1-11)'::zdaterange && '[5-540-1-10,5-540-2-1)' AS overlaps,
       '[5-540-1-1,5-540-1-11)'::zdaterange -|- '[5-540-1-11,5-540-2-1)' AS adjacent,
       upper('[5-540-1-1,5-540-1-10]'::zdaterange) - lower('[5-540-1-1,5-540-1-10]'::zdaterange) AS days;
SELECT '{[5-540-1-1,5-540-1-10], [5-540-1-11,5-540-1-20), (5-540-2-1,5-540-2-5]}'::zdatemultirange;

-- A GiST index keeps bookings of one room from overlapping.
CREATE TABLE bookings (room integer, stay zdaterange, EXCLUDE USING gist (stay WITH &&));
INSERT INTO bookings VALUES (1, '[5-540-1-1,5-540-1-5]'), (1, '[5-540-1-6,5-540-1-9]');
INSERT INTO bookings VALUES (1, '[5-540-1-9,5-540-1-12]');
SELECT stay FROM bookings ORDER BY stay;
