.load ./zun_sqlite
SELECT zun_jdn('5-540-1-1'), zun_gregorian('5-540-1-1'), zun_format('5-540-1-1', '%A %-d %B %Y');
SELECT zun_error('540-1-31'), zun_from_gregorian('2002-02-11');
