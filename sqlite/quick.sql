.load ./zun_sqlite
SELECT zun_jdn('5-540-1-1'), zun_gregorian('5-540-1-1'), zun_format('5-540-1-1', '%A %-d %B %Y');
SELECT zun_error('540-1-31'), zun_from_gregorian('2002-02-11');
-- A month after 540-12-30 lands on the last day of month 13, which has 29 days;
-- year 540 is long, so 13 months lie between its first day and year 541's.
SELECT zun_add_months('540-12-30', 1), zun_months_between('540-1-1', '541-1-1');
-- The text that zun_format wrote above, read back by the same pattern.
SELECT zun_parse('Wednesday 1 Astarte 540', '%A %-d %B %Y');
