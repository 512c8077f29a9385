// What strict TypeScript must refuse, one a line from line 5 on (a date without
// its day, a unit and an overflow of no such name, a Date for a Gregorian date,
// a pattern with options): each line's error shows that the check reads the types.
import { addMonths, fromGregorian, parse, startOf, toJdn } from 'zun';
console.log(toJdn({ cycle: 5, year: 540, month: 1 }));
console.log(startOf({ cycle: 5, year: 540, month: 1, day: 1 }, 'week'));
console.log(addMonths({ cycle: 5, year: 540, month: 1, day: 30 }, 1, { overflow: 'clamp' }));
console.log(fromGregorian(new Date()));
console.log(parse('540-1-1', '%Y-%-m-%-d', { strict: false }));
