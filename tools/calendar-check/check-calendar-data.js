#!/usr/bin/env node
// Compares data/*.DAT, day by day from 1912-01-01 to 2031-12-31, with the lunar-javascript
// library: lunar date, month-opening term (day, hour, minute) and day pillar. Also checks a few
// published dates. Lists every disagreement; exits 1 when the files break their own layout or a
// published fact, 0 otherwise.
//   node check-calendar-data.js [DATA_DIR]

'use strict';

const fs = require('fs');
const path = require('path');
const {Solar, LunarYear} = require('lunar-javascript');

const dataDir = process.argv[2] || path.join(__dirname, '..', '..', 'data');
const ERA = 1911;
const FIRST_DAY = {year: 1912, month: 1, day: 1};
const LAST_DAY = {year: 2031, month: 12, day: 31};
const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';
const TERM_NAMES = ['小寒', '立春', '驚蟄', '清明', '立夏', '芒種', '小暑', '立秋', '白露', '寒露',
  '立冬', '大雪'];

let failures = 0;
function fail(message) {
  failures++;
  console.log(`FAIL ${message}`);
}

// --- civil days as Julian day numbers -------------------------------------------------------

function dayNumber(year, month, day) {
  const a = Math.floor((14 - month) / 12);
  const y = year + 4800 - a;
  const m = month + 12 * a - 3;
  return day + Math.floor((153 * m + 2) / 5) + 365 * y + Math.floor(y / 4) -
      Math.floor(y / 100) + Math.floor(y / 400) - 32045;
}

function civil(jdn) {
  const a = jdn + 32044;
  const b = Math.floor((4 * a + 3) / 146097);
  const c = a - Math.floor(146097 * b / 4);
  const d = Math.floor((4 * c + 3) / 1461);
  const e = c - Math.floor(1461 * d / 4);
  const m = Math.floor((5 * e + 2) / 153);
  return {
    year: 100 * b + d - 4800 + Math.floor(m / 10),
    month: m + 3 - 12 * Math.floor(m / 10),
    day: e - Math.floor((153 * m + 2) / 5) + 1,
  };
}

const pad = (n) => String(n).padStart(2, '0');
const dateText = (d) => `${d.year}-${pad(d.month)}-${pad(d.day)}`;

// --- our files, read as plain sequences of fields ---------------------------------------------

function readRecords(name, fieldsPerRecord, expectedFields) {
  const text = fs.readFileSync(path.join(dataDir, name), 'latin1');
  if (!text.endsWith('\n') || text.includes('\r') || / /.test(text)) {
    fail(`${name}: not LF lines without blanks ending in a newline`);
  }
  const fields = text.split('\n').filter((line) => line !== '').join(',').split(',').map((f) => {
    if (!/^\d+(\.\d+)?$/.test(f)) fail(`${name}: field "${f}" is not a number`);
    return Number(f);
  });
  if (expectedFields !== undefined && fields.length !== expectedFields) {
    fail(`${name}: ${fields.length} fields, expected ${expectedFields}`);
  }
  if (fields.length % fieldsPerRecord !== 0) fail(`${name}: a record is cut short`);
  const records = [];
  for (let i = 0; i + fieldsPerRecord <= fields.length; i += fieldsPerRecord) {
    records.push(fields.slice(i, i + fieldsPerRecord));
  }
  return records;
}

const newYears = readRecords('NEWYEAR.DAT', 2, 242);
const yearLengths = readRecords('MYEAR.DAT', 1, 121).map((r) => r[0]);
const moonDays = readRecords('MOONDAY.DAT', 3);
const termDays = readRecords('SEG.DAT', 12, 1440);
const termTimes = readRecords('BIG1.DAT', 24, 2880);
const sixty = readRecords('SIXTY.DAT', 2, 120);
const dayOffsets = readRecords('END_DAY.DAT', 1, 120).map((r) => r[0]);

// Lunar months in order, with their first day, lunar year and number. MOONDAY.DAT holds no
// Gregorian year: it starts in 1912 and goes up a year whenever the month number drops.
const months = [];
{
  let year = 1912;
  let lunarYear = 0;
  let previousMonth = 0;
  for (const [number, month, day] of moonDays) {
    if (month < previousMonth) year++;
    previousMonth = month;
    const leap = number % 1 !== 0;
    if (number === 1) lunarYear++;
    months.push({number: Math.floor(number), leap, fraction: number % 1, lunarYear,
      first: dayNumber(year, month, day)});
  }
}

// Layout invariants the program's search relies on.
{
  let before = 0;
  for (let k = 1; k <= 121; k++) {
    const record = 2 + before;  // 1-based
    const month = months[record - 1];
    const [nm, nd] = newYears[k - 1];
    const first = month && civil(month.first);
    if (!month || month.number !== 1 || month.leap || first.year !== ERA + k ||
        first.month !== nm || first.day !== nd) {
      fail(`lunar year ${k}: record ${record} of MOONDAY.DAT is not its 正月 (${nm}/${nd})`);
    }
    const yearMonths = months.filter((m) => m.lunarYear === k).length;
    if (yearMonths !== yearLengths[k - 1]) {
      fail(`lunar year ${k}: MYEAR.DAT says ${yearLengths[k - 1]} months, MOONDAY.DAT has ${
        yearMonths}`);
    }
    before += yearLengths[k - 1];
  }
  if (months.length < 3 + before) fail('MOONDAY.DAT ends before two months past lunar year 121');
  for (let i = 1; i < months.length; i++) {
    const length = months[i].first - months[i - 1].first;
    if (length !== 29 && length !== 30) {
      fail(`MOONDAY.DAT record ${i}: a month of ${length} days`);
    }
    if (months[i].leap && months[i].fraction !== 0.5) fail(`record ${i + 1}: leap not .5`);
  }
  for (let k = 1; k <= 60; k++) {
    if (sixty[k - 1][0] !== (k - 1) % 10 + 1 || sixty[k - 1][1] !== (k - 1) % 12 + 1) {
      fail(`SIXTY.DAT position ${k}`);
    }
  }
}

// --- our answers for one day -----------------------------------------------------------------

function ourLunarDate(jdn) {
  let low = 0;
  let high = months.length - 2;  // the last record only closes the one before it
  if (jdn < months[0].first || jdn >= months[months.length - 1].first) return null;
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    if (months[mid].first <= jdn) low = mid; else high = mid - 1;
  }
  const m = months[low];
  return {year: m.lunarYear, month: m.number, leap: m.leap, day: jdn - m.first + 1};
}

const monthLengths = (year) => [31, year % 4 === 0 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

function ourDayPillar(date) {
  const y = date.year - ERA;
  let n = date.day + dayOffsets[y - 1];
  for (let m = 1; m < date.month; m++) n += monthLengths(date.year)[m - 1];
  const p = n % 60 === 0 ? 60 : n % 60;
  return {stem: sixty[p - 1][0], branch: sixty[p - 1][1]};
}

const lunarText = (l) => l ? `${l.year}年${l.leap ? '閏' : ''}${l.month}月${l.day}日` : '（無）';
const pillarText = (p) => STEMS[p.stem - 1] + BRANCHES[p.branch - 1];

// --- the library's answers -------------------------------------------------------------------

function libraryLunarDate(date) {
  const lunar = Solar.fromYmd(date.year, date.month, date.day).getLunar();
  const month = lunar.getMonth();
  return {year: lunar.getYear() - ERA, month: Math.abs(month), leap: month < 0, day: lunar.getDay(),
    stem: lunar.getDayGanIndex() + 1, branch: lunar.getDayZhiIndex() + 1};
}

// The library's moment of a month-opening term (a Julian day on the UTC+8 clock), rounded to the
// nearest minute like ours.
function libraryTerm(year, month) {
  const jd = LunarYear.fromYear(year).getJieQiJulianDays()[2 * month];
  const x = jd + 0.5;
  let day = Math.floor(x);
  const exactSeconds = (x - day) * 86400;
  let minuteOfDay = Math.floor((x - day) * 1440 + 0.5);
  if (minuteOfDay === 1440) {
    minuteOfDay = 0;
    day++;
  }
  return {date: civil(day), hour: Math.floor(minuteOfDay / 60), minute: minuteOfDay % 60,
    exact: `${pad(Math.floor(exactSeconds / 3600))}:${pad(Math.floor(exactSeconds / 60) % 60)}:${
      (exactSeconds % 60).toFixed(1).padStart(4, '0')}`};
}

// --- day by day ------------------------------------------------------------------------------

const lunarDisagreements = [];
const pillarDisagreements = [];
let daysCompared = 0;
let daysBeforeData = 0;
for (let jdn = dayNumber(FIRST_DAY.year, FIRST_DAY.month, FIRST_DAY.day);
  jdn <= dayNumber(LAST_DAY.year, LAST_DAY.month, LAST_DAY.day); jdn++) {
  const date = civil(jdn);
  const ours = ourLunarDate(jdn);
  const theirs = libraryLunarDate(date);
  daysCompared++;
  if (!ours) {
    daysBeforeData++;
  } else if (ours.year !== theirs.year || ours.month !== theirs.month ||
      ours.leap !== theirs.leap || ours.day !== theirs.day) {
    lunarDisagreements.push({date, ours, theirs});
  }
  const pillar = ourDayPillar(date);
  if (pillar.stem !== theirs.stem || pillar.branch !== theirs.branch) {
    pillarDisagreements.push(`${dateText(date)} 日柱 ours ${pillarText(pillar)} library ${
      pillarText(theirs)}`);
  }
}

const termDisagreements = [];
for (let y = 1; y <= 120; y++) {
  for (let m = 1; m <= 12; m++) {
    const day = termDays[y - 1][m - 1];
    const hour = termTimes[y - 1][2 * (m - 1)];
    const minute = termTimes[y - 1][2 * (m - 1) + 1];
    const theirs = libraryTerm(ERA + y, m);
    if (theirs.date.year !== ERA + y || theirs.date.month !== m || theirs.date.day !== day ||
        theirs.hour !== hour || theirs.minute !== minute) {
      termDisagreements.push(`${ERA + y} ${TERM_NAMES[m - 1]}: ours ${m}/${day} ${pad(hour)}:${
        pad(minute)}, library ${theirs.date.month}/${theirs.date.day} ${pad(theirs.hour)}:${
        pad(theirs.minute)} (unrounded ${theirs.exact})`);
    }
  }
}

// Group day disagreements into runs of consecutive days, one line per run.
function runs(list) {
  const out = [];
  for (const item of list) {
    const jdn = dayNumber(item.date.year, item.date.month, item.date.day);
    const last = out[out.length - 1];
    if (last && last.end === jdn - 1) {
      last.end = jdn;
      last.items.push(item);
    } else {
      out.push({start: jdn, end: jdn, items: [item]});
    }
  }
  return out;
}

console.log(`data: ${path.resolve(dataDir)}`);
console.log(`days compared: ${daysCompared} (${dateText(FIRST_DAY)} .. ${dateText(LAST_DAY)}), ` +
  `${daysBeforeData} before the first month of the data`);
console.log(`\nlunar date disagreements: ${lunarDisagreements.length} days`);
for (const run of runs(lunarDisagreements)) {
  const first = run.items[0];
  const last = run.items[run.items.length - 1];
  console.log(`  ${dateText(civil(run.start))} .. ${dateText(civil(run.end))} (${
    run.items.length} days): ours ${lunarText(first.ours)} .. ${lunarText(last.ours)}, library ${
    lunarText(first.theirs)} .. ${lunarText(last.theirs)}`);
}
console.log(`\nmonth-opening term disagreements: ${termDisagreements.length} of 1440`);
for (const line of termDisagreements) console.log(`  ${line}`);
console.log(`\nday pillar disagreements: ${pillarDisagreements.length}`);
for (const line of pillarDisagreements) console.log(`  ${line}`);

// --- published facts -------------------------------------------------------------------------

console.log('\npublished facts:');
function expectLunar(y, m, d, year, month, leap, day, what) {
  const ours = ourLunarDate(dayNumber(y, m, d));
  const ok = ours && ours.year === year && ours.month === month && ours.leap === leap &&
      ours.day === day;
  if (ok) console.log(`  ok   ${what}`); else fail(`${what}: data gives ${lunarText(ours)}`);
}
function lunarYearPillar(k) {
  const p = (48 + k) % 60 || 60;
  return pillarText({stem: sixty[p - 1][0], branch: sixty[p - 1][1]});
}
expectLunar(2005, 2, 9, 94, 1, false, 1, '2005-02-09 正月初一');
if (lunarYearPillar(94) === '乙酉') console.log('  ok   lunar year 94 is 乙酉');
else fail(`lunar year 94 is ${lunarYearPillar(94)}, not 乙酉`);
expectLunar(2005, 2, 10, 94, 1, false, 2, '2005-02-10 正月初二');
expectLunar(2005, 12, 31, 94, 12, false, 1, '2005-12-31 十二月初一');
expectLunar(1938, 3, 1, 27, 1, false, 30, '1938-03-01 正月三十');
expectLunar(2023, 3, 22, 112, 2, true, 1, '2023-03-22 閏二月初一');
{
  const leaps = months.filter((m) => m.leap && m.lunarYear === 112);
  if (leaps.length === 1 && leaps[0].number === 2) console.log('  ok   2023 has 閏二月');
  else fail('2023 does not have exactly one leap month, 閏二月');
}
{
  const last = civil(months[months.length - 1].first);
  // The 2033 leap-month question (閏十一月 under the 2017 national standard) lies beyond the data.
  if (last.year === 2033 && last.month <= 3) {
    console.log(`  ok   the data ends with the month of ${dateText(last)}, before 2033's leap month`);
  } else {
    fail(`MOONDAY.DAT ends with the month of ${dateText(last)}`);
  }
}
{
  const y = 2005 - ERA;
  const ok = termDays[y - 1][1] === 4 && termTimes[y - 1][2] === 1 && termTimes[y - 1][3] === 43;
  if (ok) console.log('  ok   立春 2005 on 2005-02-04 01:43');
  else fail(`立春 2005 on 2/${termDays[y - 1][1]} ${termTimes[y - 1][2]}:${termTimes[y - 1][3]}`);
}
{
  const pillar = pillarText(ourDayPillar({year: 2000, month: 1, day: 1}));
  if (pillar === '戊午') console.log('  ok   2000-01-01 戊午');
  else fail(`2000-01-01 is ${pillar}, not 戊午`);
  const anchor = pillarText(ourDayPillar({year: 1949, month: 10, day: 1}));
  if (anchor === '甲子') console.log('  ok   1949-10-01 甲子');
  else fail(`1949-10-01 is ${anchor}, not 甲子`);
}

console.log(failures === 0 ? '\nlayout and published facts: all hold' : `\n${failures} failures`);
process.exit(failures === 0 ? 0 : 1);
