// A date without its day: strict TypeScript must refuse this file (TS2345 on
// the toJdn call), which shows that the consumer's check reads the types.
import { toJdn } from 'zun';

console.log(toJdn({ cycle: 5, year: 540, month: 1 }));
