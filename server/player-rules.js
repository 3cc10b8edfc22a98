// What a game build may read and write of the players' class, enforced by Cloud Code
// triggers. Only the master key passes by these rules; a build carries the application id
// and the REST key, which anybody can read out of it, so nothing here trusts them.
//
// Reading: a query that names one device by its exact `deviceId` sees that device's
// record; every other query sees only what the boards show (objectId, nickname, level,
// levelendless) and may filter and sort by those alone. Nothing counts players.
//
// Writing: a save must be a record the game can produce (types, ranges, coin counters
// that add up) and, for an existing record, come from its own device (the body carries the
// stored `deviceId`), move the server-side flags only as the game does, and grow no faster
// than play allows. How the growth limits follow from the game's missions is written in
// docs/server.md; `playSpeed` (settings) says how many times faster than real time the
// fastest client may play, 1 for people, more for a test server whose clients are the
// headless autopilot.
'use strict';

const BOARD_FIELDS = ['objectId', 'nickname', 'level', 'levelendless'];
const BOARD_ORDER = new Set([...BOARD_FIELDS, 'createdAt', 'updatedAt']);
const COMPARISONS = new Set(['$eq', '$ne', '$lt', '$lte', '$gt', '$gte', '$in', '$nin', '$exists']);

const INT32_MAX = 2147483647;

// The game's tables (ships by buy index, missions, rewards, adverts).
const SHIP_SPEEDS = [1, 2, 3, 4, 5]; // Speed stat of ships 0 to 4; buy index k flies ship k + 1
const SHIP_COSTS = [10000, 20000, 50000, 100000];
const SHIP_LEVELS = [50, 100, 150, 200];
const CHEAPEST_BOOSTER_PACK = 804; // 4 L + 800 coins for three fuel boosters, L at least 1
const ADVERT_SECONDS = 5; // no rewarded advert is shorter
// The stretch a continue adds, (s + 3) x s x 1600 km, flown at 200 x s x (s + 3) km/s.
const CONTINUE_SECONDS = 1600 / 200;

// What play can reach: level 10 000 takes about 1.6 years of non-stop flying at the
// fastest speed (docs/server.md); an endless run of 30 days at the top speed.
const LEVEL_CAP = 10000;
const ENDLESS_CAP = 8000 * 3600 * 24 * 30;
const WATCHED_ADS_CAP = 1000000;
const BOOSTER_PICKUPS = 100; // boosters picked up in flight beyond the bought and gifted ones
const GIFTS_BEFORE_RECORD = 20000; // server gifts a record created on a device may carry

// Speed stat of the fastest ship a player of `level` can have bought.
function fastestShip(level) {
  let speed = SHIP_SPEEDS[0];
  SHIP_LEVELS.forEach((needed, k) => { if (level >= needed) speed = SHIP_SPEEDS[k + 1]; });
  return speed;
}
// Kilometres of the mission of `level`, km per second at full speed, and so the shortest
// flight of that mission in seconds.
function missionKilometers(level) {
  const a = level + 40;
  return Math.floor(Math.sqrt(a) * 10000 * (a / 100));
}
function fullSpeedKmPerSecond(speed) { return 200 * speed * (speed + 3); }
function shortestMissionSeconds(level) {
  return missionKilometers(level) / fullSpeedKmPerSecond(fastestShip(level));
}
// Most coins the completed mission of `level` pays: intact ice doubles the ship's part,
// and the level bonus is paid twice.
function missionPay(level) { return 2 * level + 200 * fastestShip(level); }
// Coins of `count` adverts after `watched` ones: 200, 201, ...
function advertPay(watched, count) { return count * (200 + watched) + (count * (count - 1)) / 2; }

const isInt = (v, lo, hi) => Number.isInteger(v) && v >= lo && v <= hi;
const isCount = (v) => isInt(v, 0, INT32_MAX);
const STAMP = /^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}$/;
const DIGITS = /^\d{0,12}$/;
const CONTROL = /[\u0000-\u001f\u007f]/;

// Game defaults of fields a body leaves out, as a new record has them.
const DEFAULTS = {
  compareDate: '', nickname: '', deviceId: '', money: 0, moneyTotal: 0, moneySpent: 0, level: 1,
  levelendless: 0, boosters: [0, 0, 0, 0], lang: 'en', shipSelected: 0, shipUnlocked: [0, 0, 0, 0],
  isBanned: false, bannedReason: '', forceCloudUpdate: false, watchedAds: 0, boughtPremium: 0,
  moneyExtra: 0, version: '',
};

// Why `r` (all fields present) is no record the game can produce, or null.
function implausible(r) {
  if (typeof r.deviceId !== 'string' || r.deviceId.length === 0 || r.deviceId.length > 200 ||
      CONTROL.test(r.deviceId)) return 'deviceId';
  if (typeof r.nickname !== 'string' || r.nickname.length < 3 || r.nickname.length > 20 ||
      CONTROL.test(r.nickname)) return 'nickname';
  if (typeof r.compareDate !== 'string' || (r.compareDate !== '' && !STAMP.test(r.compareDate))) return 'compareDate';
  if (typeof r.lang !== 'string' || r.lang.length > 10) return 'lang';
  if (typeof r.version !== 'string' || !DIGITS.test(r.version)) return 'version';
  if (typeof r.bannedReason !== 'string' || r.bannedReason.length > 100) return 'bannedReason';
  if (typeof r.isBanned !== 'boolean') return 'isBanned';
  if (typeof r.forceCloudUpdate !== 'boolean') return 'forceCloudUpdate';
  for (const key of ['money', 'moneyTotal', 'moneySpent', 'boughtPremium', 'moneyExtra']) {
    if (!isCount(r[key])) return key;
  }
  if (!isInt(r.watchedAds, 0, WATCHED_ADS_CAP)) return 'watchedAds';
  if (r.money > r.moneyTotal - r.moneySpent) return 'money';
  if (!isInt(r.level, 1, LEVEL_CAP)) return 'level';
  if (typeof r.levelendless !== 'number' || !Number.isFinite(r.levelendless) || r.levelendless < 0 ||
      r.levelendless > ENDLESS_CAP) return 'levelendless';
  if (!isInt(r.shipSelected, 0, SHIP_SPEEDS.length - 1)) return 'shipSelected';
  if (!Array.isArray(r.shipUnlocked) || r.shipUnlocked.length !== 4 ||
      !r.shipUnlocked.every((v) => v === 0 || v === 1)) return 'shipUnlocked';
  let shipsCost = 0;
  for (let k = 0; k < 4; ++k) {
    if (r.shipUnlocked[k] !== 1) continue;
    if (r.level < SHIP_LEVELS[k]) return 'shipUnlocked';
    shipsCost += SHIP_COSTS[k];
  }
  if (shipsCost > r.moneySpent) return 'shipUnlocked';
  const boosterCap = BOOSTER_PICKUPS + 3 * Math.floor(r.moneySpent / CHEAPEST_BOOSTER_PACK) + Math.floor(r.level / 10);
  if (!Array.isArray(r.boosters) || r.boosters.length !== 4 || !r.boosters.every((v) => isInt(v, 0, boosterCap))) {
    return 'boosters';
  }
  return null;
}

// Why a record made now, with a past of its own on a device, is out of reach, or null.
function implausibleNew(r) {
  if (r.forceCloudUpdate) return 'forceCloudUpdate';
  if (r.moneyExtra !== 0) return 'moneyExtra';
  let earned = GIFTS_BEFORE_RECORD + advertPay(0, r.watchedAds);
  for (let level = 1; level < r.level; ++level) earned += missionPay(level);
  if (r.moneyTotal > earned) return 'moneyTotal';
  return null;
}

// Why the save of `next` over `stored`, `seconds` after the stored one, is not one the
// game makes from its own device in that time, or null.
function implausibleChange(stored, next, seconds, playSpeed) {
  if (stored.isBanned && !next.isBanned) return 'isBanned';
  if (next.bannedReason !== stored.bannedReason && !(next.isBanned && !stored.isBanned) &&
      !(next.bannedReason === '' && !next.isBanned)) return 'bannedReason';
  if (next.forceCloudUpdate && !stored.forceCloudUpdate) return 'forceCloudUpdate';
  if (next.moneyExtra !== stored.moneyExtra && next.moneyExtra !== 0) return 'moneyExtra';
  const played = Math.max(0, seconds) * playSpeed;

  // Levels: the mission under way at the stored save (a continue is saved mid-mission) ends
  // a continue's stretch after it at the soonest; each further one takes at least its
  // flight at full speed.
  let needed = next.level > stored.level ? CONTINUE_SECONDS : 0;
  if (needed > played) return 'level';
  for (let level = stored.level + 1; level < next.level; ++level) {
    needed += shortestMissionSeconds(level);
    if (needed > played) return 'level';
  }
  // Coins: the missions completed since, one more whose level was already saved, the
  // adverts watched since, and the server's gift.
  const adverts = next.watchedAds - stored.watchedAds;
  if (adverts > 1 + played / ADVERT_SECONDS) return 'watchedAds';
  let earned = stored.moneyExtra + advertPay(stored.watchedAds, Math.max(0, adverts));
  for (let level = stored.level - 1; level < next.level; ++level) earned += missionPay(Math.max(1, level));
  if (next.moneyTotal - stored.moneyTotal > earned) return 'moneyTotal';
  // Endless distance: a run of the time since, and of one hour before it, at top speed.
  const kmPerSecond = fullSpeedKmPerSecond(fastestShip(next.level));
  if (next.levelendless - stored.levelendless > kmPerSecond * (played + 3600 * playSpeed)) return 'levelendless';
  return null;
}

function refuse(Parse, message) {
  throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}

function withDefaults(attributes) {
  const r = { ...DEFAULTS };
  for (const key of Object.keys(DEFAULTS)) if (attributes[key] !== undefined) r[key] = attributes[key];
  return r;
}

function install(Parse, className, { playSpeed = 1 } = {}) {
  Parse.Cloud.beforeFind(className, (req) => {
    if (req.master) return;
    if (req.count) refuse(Parse, 'Players are not counted.');
    const query = req.query.toJSON();
    if (query.explain || query.hint) refuse(Parse, 'This query is not allowed.');
    const where = query.where || {};
    const constrained = Object.keys(where);
    if (constrained.includes('deviceId')) {
      if (constrained.length !== 1 || typeof where.deviceId !== 'string' || where.deviceId === '') {
        refuse(Parse, 'A device is looked up by its exact deviceId alone.');
      }
      return;
    }
    for (const key of constrained) {
      if (!BOARD_FIELDS.includes(key)) refuse(Parse, `Players are not found by ${key}.`);
      const value = where[key];
      if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
        for (const op of Object.keys(value)) if (!COMPARISONS.has(op)) refuse(Parse, `${op} is not allowed.`);
      }
    }
    for (const key of (query.order || '').split(',').filter(Boolean)) {
      if (!BOARD_ORDER.has(key.replace(/^-/, ''))) refuse(Parse, `Players are not sorted by ${key}.`);
    }
    const asked = query.keys ? query.keys.split(',') : BOARD_FIELDS;
    const shown = asked.filter((key) => BOARD_FIELDS.includes(key));
    req.query._select = shown.length ? shown : ['objectId'];
  });

  Parse.Cloud.beforeSave(className, (req) => {
    if (req.master) return;
    const next = withDefaults(req.object.attributes);
    const wrong = implausible(next);
    if (wrong) refuse(Parse, `Implausible record: ${wrong}.`);
    if (!req.original) {
      const unreachable = implausibleNew(next);
      if (unreachable) refuse(Parse, `Implausible record: ${unreachable}.`);
      return;
    }
    const stored = withDefaults(req.original.attributes);
    if (!req.object.dirtyKeys().includes('deviceId') || next.deviceId !== stored.deviceId) {
      refuse(Parse, 'Only the record\'s own device may change it.');
    }
    const seconds = (Date.now() - (req.original.updatedAt || new Date()).getTime()) / 1000;
    const jump = implausibleChange(stored, next, seconds, playSpeed);
    if (jump) refuse(Parse, `Implausible change: ${jump}.`);
  });
}

module.exports = {
  install, implausible, implausibleNew, implausibleChange,
  shortestMissionSeconds, missionPay, missionKilometers, fastestShip, BOARD_FIELDS, LEVEL_CAP, ENDLESS_CAP,
};
