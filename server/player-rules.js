// What a game build may read and write of the players' class, enforced by Cloud Code
// triggers. Only the master key passes by these rules; a build carries the application id
// and the REST key, which anybody can read out of it, so nothing here trusts them.
//
// Reading: a query that names one device by its exact `deviceId` sees that device's
// record; every other query sees only what the boards show (objectId, nickname, level,
// levelendless) and may filter and sort by those alone. What the boards show as `level`
// and `levelendless` is what the server has watched the player reach: it grows at most as
// fast as play from the moment the server first saw the record (`rankLevel`,
// `rankEndless`), so a record that arrives with a forged past cannot top them. Nothing
// counts players.
//
// Writing: a save must be a record the game can produce (types, ranges, coin counters
// that add up, names without control or format characters), made of plain values, and,
// for an existing record, come from its own device (the body carries the stored
// `deviceId`; this is checked before anything else, so a refused save of another's
// record says nothing about it), move the server-side flags only as the game does, never
// lower a counter that only grows, and stay within what play can have added since the
// server first saw the record. A save is checked against the record it replaces and
// written only if that record is still the stored one (a revision number), so two saves
// that race leave a record that passes every rule.
//
// Columns the server keeps for itself, which no client writes or sees:
//   firstSeen    when the server first saw the record
//   brought      what the record held then (level, moneyTotal, watchedAds, levelendless):
//                a device that played offline keeps its progress, and play since adds to it
//   giftsPaid    the server gifts paid out since then (each counts once, when it is paid)
//   rankLevel, rankEndless   what the boards rank
//   revision     one more at every save
// How the growth limits follow from the game's missions is written in docs/server.md;
// `playSpeed` (settings) says how many times faster than real time the fastest client may
// play, 1 for people, more for a test server whose clients are the headless autopilot.
//
// The game's own figures (ships, booster packs, missions, adverts) are not written here:
// game-tables.json holds them, written by the game's build from the game's tables.
'use strict';

const GAME = require('./game-tables.json');

const BOARD_FIELDS = ['objectId', 'nickname', 'level', 'levelendless'];
// The boards' two scores and the server's columns they are ranked by.
const RANKED = { level: 'rankLevel', levelendless: 'rankEndless' };
const BOARD_ORDER = new Set([...BOARD_FIELDS, 'createdAt', 'updatedAt']);
const COMPARISONS = new Set(['$eq', '$ne', '$lt', '$lte', '$gt', '$gte', '$in', '$nin', '$exists']);
const SERVER_FIELDS = ['firstSeen', 'brought', 'giftsPaid', 'rankLevel', 'rankEndless', 'revision'];
// Where the find trigger notes, in the request's context, what the answer may show: a
// symbol, which no context a client sends (JSON) can hold.
const SHOWN = Symbol('shown');
// The most rows one query answers: a board's thousand.
const QUERY_LIMIT = 1000;

const INT32_MAX = 2147483647;

// The game's ships by number, and the ones on sale by buy index (each with its price and
// the level it is sold from).
const SHIPS = GAME.ships;
const SHIPS_ON_SALE = SHIPS.filter((ship) => ship.buyIndex !== undefined).sort((a, b) => a.buyIndex - b.buyIndex);
const BOOSTERS = GAME.boosters;
const ADVERT_SECONDS = 5; // no rewarded advert is shorter
// The stretch a continue adds, flown at the ship's top speed: the shortest of any ship.
const CONTINUE_SECONDS = Math.min(...SHIPS.map((ship) => ship.continueKilometres / ship.kilometresPerSecond));
// An endless run under way when the server first saw the record may have begun this long
// before.
const RUN_BEFORE_SECONDS = 3600;

// What play can reach: level 10 000 takes about 1.6 years of non-stop flying at the
// fastest speed (docs/server.md); an endless run of 30 days at the top speed.
const LEVEL_CAP = 10000;
const ENDLESS_CAP = Math.max(...SHIPS.map((ship) => ship.kilometresPerSecond)) * 3600 * 24 * 30;
const WATCHED_ADS_CAP = 1000000;
const BOOSTER_PICKUPS = 100; // boosters picked up in flight beyond the bought and gifted ones
const GIFTS_BEFORE_RECORD = 20000; // server gifts a record created on a device may carry

// The fastest ship a player of `level` can have bought.
function fastestShip(level) {
  let fastest = SHIPS[0];
  for (const ship of SHIPS) {
    if ((ship.unlockLevel === undefined || level >= ship.unlockLevel) && ship.speed > fastest.speed) fastest = ship;
  }
  return fastest;
}
// Kilometres of the mission of `level`, counted as the game counts them, in single
// precision (Math.fround) and in the game's order, and so the shortest flight of that
// mission in seconds, at the top speed of the fastest ship.
const single = Math.fround;
function missionKilometers(level) {
  const { levelOffset, kilometresScale } = GAME.missions;
  const a = single(level + levelOffset);
  return Math.trunc(single(single(single(Math.sqrt(a)) * single(kilometresScale * 100)) * single(a / 100)));
}
function shortestMissionSeconds(level) {
  return missionKilometers(level) / fastestShip(level).kilometresPerSecond;
}
// Most coins the completed mission of `level` pays: intact ice doubles the ship's part,
// and the level bonus (the level) is counted twice.
function missionPay(level) { return 2 * level + fastestShip(level).intactIcePay; }
// Coins of `count` adverts after `watched` ones: the first advert's reward and a rise for
// each one watched before (200, 201, ...).
function advertPay(watched, count) {
  const { firstReward, rewardRise } = GAME.adverts;
  return count * (firstReward + rewardRise * watched) + (rewardRise * count * (count - 1)) / 2;
}

// FLIGHT[l] is the shortest flight of missions 1 to l together, PAY[l] the most that
// missions 1 to l pay together (both 0 for l = 0).
const FLIGHT = [0];
const PAY = [0];
for (let level = 1; level <= LEVEL_CAP; ++level) {
  FLIGHT.push(FLIGHT[level - 1] + shortestMissionSeconds(level));
  PAY.push(PAY[level - 1] + missionPay(level));
}

// The highest level a player at level `from` can reach in `played` seconds of play: the
// mission under way ends a continue's stretch later at the soonest, and each further one
// takes at least its flight at full speed.
function reachableLevel(from, played) {
  if (from >= LEVEL_CAP || played < CONTINUE_SECONDS) return from;
  // The largest L with CONTINUE_SECONDS + FLIGHT[L - 1] - FLIGHT[from] <= played.
  let lo = from + 1, hi = LEVEL_CAP;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (CONTINUE_SECONDS + FLIGHT[mid - 1] - FLIGHT[from] <= played) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}
// The most the missions from `from` to `to` (levels, clamped to 1 at the bottom) pay.
function missionsPay(from, to) {
  let coins = 0;
  for (let level = from; level < 1 && level <= to; ++level) coins += missionPay(1);
  const a = Math.max(1, from);
  if (to >= a) coins += PAY[Math.min(to, LEVEL_CAP)] - PAY[a - 1];
  return coins;
}

const isInt = (v, lo, hi) => Number.isInteger(v) && v >= lo && v <= hi;
const isCount = (v) => isInt(v, 0, INT32_MAX);
const STAMP = /^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2}:\d{2}$/;
const DIGITS = /^\d{0,12}$/;
const CONTROL = /[\u0000-\u001f\u007f]/;
// Control characters and format characters (right-to-left overrides, zero-width
// characters, the byte-order mark, tags): a name with them would show on everyone's
// board as something else than its letters.
const UNSHOWN = /[\p{Cc}\p{Cf}]/u;

// The columns of the player record, with the game's defaults for fields a body leaves
// out, as a new record has them.
const DEFAULTS = {
  compareDate: '', nickname: '', deviceId: '', money: 0, moneyTotal: 0, moneySpent: 0, level: 1,
  levelendless: 0, boosters: Array(BOOSTERS.kinds).fill(0), lang: 'en', shipSelected: 0,
  shipUnlocked: Array(SHIPS_ON_SALE.length).fill(0),
  isBanned: false, bannedReason: '', forceCloudUpdate: false, watchedAds: 0, boughtPremium: 0,
  moneyExtra: 0, version: '',
};
const RECORD_FIELDS = Object.keys(DEFAULTS);
// Counters that only grow in play.
const GROWING = ['moneyTotal', 'moneySpent', 'watchedAds', 'boughtPremium'];

// Why `r` (all fields present) is no record the game can produce, or null.
function implausible(r) {
  if (typeof r.deviceId !== 'string' || r.deviceId.length === 0 || r.deviceId.length > 200 ||
      CONTROL.test(r.deviceId)) return 'deviceId';
  if (typeof r.nickname !== 'string' || r.nickname.length < 3 || r.nickname.length > 20 ||
      UNSHOWN.test(r.nickname)) return 'nickname';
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
  if (!isInt(r.shipSelected, 0, SHIPS.length - 1)) return 'shipSelected';
  if (!Array.isArray(r.shipUnlocked) || r.shipUnlocked.length !== SHIPS_ON_SALE.length ||
      !r.shipUnlocked.every((v) => v === 0 || v === 1)) return 'shipUnlocked';
  let shipsCost = 0;
  for (const ship of SHIPS_ON_SALE) {
    if (r.shipUnlocked[ship.buyIndex] !== 1) continue;
    if (r.level < ship.unlockLevel) return 'shipUnlocked';
    shipsCost += ship.cost;
  }
  if (shipsCost > r.moneySpent) return 'shipUnlocked';
  // Packs bought with the coins spent, at the cheapest price, the gifts of the levels and
  // what flight can pick up.
  const boosterCap = BOOSTER_PICKUPS + BOOSTERS.pack * Math.floor(r.moneySpent / BOOSTERS.cheapestPack) +
                     BOOSTERS.giftBoosters * Math.floor(r.level / BOOSTERS.giftEveryLevels);
  if (!Array.isArray(r.boosters) || r.boosters.length !== BOOSTERS.kinds ||
      !r.boosters.every((v) => isInt(v, 0, boosterCap))) {
    return 'boosters';
  }
  return null;
}

// Why a record made now, with a past of its own on a device, is out of reach, or null.
function implausibleNew(r) {
  if (r.forceCloudUpdate) return 'forceCloudUpdate';
  if (r.moneyExtra !== 0) return 'moneyExtra';
  const earned = GIFTS_BEFORE_RECORD + advertPay(0, r.watchedAds) + missionsPay(1, r.level - 1);
  if (r.moneyTotal > earned) return 'moneyTotal';
  return null;
}

// Why the save of `next` over `stored` is not one the game makes from its own device, or
// null: the flags move only as the game moves them, and what only grows does not shrink.
function implausibleChange(stored, next) {
  if (stored.isBanned && !next.isBanned) return 'isBanned';
  if (next.bannedReason !== stored.bannedReason && !(next.isBanned && !stored.isBanned) &&
      !(next.bannedReason === '' && !next.isBanned)) return 'bannedReason';
  if (next.forceCloudUpdate && !stored.forceCloudUpdate) return 'forceCloudUpdate';
  if (next.moneyExtra !== stored.moneyExtra && next.moneyExtra !== 0) return 'moneyExtra';
  for (const key of GROWING) if (next[key] < stored[key]) return key;
  return null;
}

// What a record's past adds up to: when the server first saw it (ms), what it brought then,
// and the gifts paid out since.
function pastOf(stored, firstSeen) {
  return {
    firstSeen,
    brought: {
      level: stored.level, moneyTotal: stored.moneyTotal, watchedAds: stored.watchedAds,
      levelendless: stored.levelendless,
    },
    giftsPaid: 0,
  };
}

// Seconds of play since the server first saw the record, at `now` (ms).
function playedSince(past, now, playSpeed) { return Math.max(0, now - past.firstSeen) / 1000 * playSpeed; }

// Why `next` holds more than play since the server first saw the record can have added to
// what it brought, or null. `pendingGift` is the gift the stored record carries, not yet
// paid out: its coins may arrive before the record says it is paid.
function beyondPlay(past, next, pendingGift, played, playSpeed) {
  const b = past.brought;
  if (next.level > reachableLevel(b.level, played)) return 'level';
  const adverts = next.watchedAds - b.watchedAds;
  if (adverts > 1 + played / ADVERT_SECONDS) return 'watchedAds';
  // The missions completed since (one more whose level was already counted), the adverts
  // watched since, and the gifts.
  const earned = missionsPay(b.level - 1, next.level - 1) + advertPay(b.watchedAds, Math.max(0, adverts)) +
                 past.giftsPaid + pendingGift;
  if (next.moneyTotal - b.moneyTotal > earned) return 'moneyTotal';
  // The best endless run: the one brought, or one flown since at the top speed of the
  // player's level (begun at most an hour before the server first saw the record).
  const run = fastestShip(next.level).kilometresPerSecond * (played + RUN_BEFORE_SECONDS * playSpeed);
  if (next.levelendless > Math.max(b.levelendless, run)) return 'levelendless';
  return null;
}

// What the boards rank `r` by after `played` seconds since the server first saw it: what a
// player who began then at level 1 can have reached, and no more than the record holds.
function ranked(r, played) {
  const rankLevel = Math.min(r.level, reachableLevel(1, played));
  const rankEndless = Math.min(r.levelendless, fastestShip(rankLevel).kilometresPerSecond * played);
  return { rankLevel, rankEndless };
}

function refuse(Parse, message) {
  throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}

function withDefaults(attributes) {
  const r = { ...DEFAULTS };
  for (const key of RECORD_FIELDS) if (attributes[key] !== undefined && attributes[key] !== null) r[key] = attributes[key];
  return r;
}

// Milliseconds of a stored date in any of the forms the server hands it over in.
function millis(value) {
  if (value instanceof Date) return value.getTime();
  if (value && typeof value === 'object' && value.iso) return Date.parse(value.iso);
  if (typeof value === 'string') return Date.parse(value);
  return NaN;
}
function dateValue(ms) { return { __type: 'Date', iso: new Date(ms).toISOString() }; }

// The past kept with a stored record; a record from before the server kept one counts from
// when it was made, with what it holds now.
function storedPast(attributes, record) {
  const firstSeen = millis(attributes.firstSeen);
  const b = attributes.brought;
  if (!Number.isFinite(firstSeen) || !b || typeof b !== 'object') {
    const made = millis(attributes.createdAt);
    return pastOf(record, Number.isFinite(made) ? made : Date.now());
  }
  return {
    firstSeen,
    brought: {
      level: Number(b.level) || 1, moneyTotal: Number(b.moneyTotal) || 0, watchedAds: Number(b.watchedAds) || 0,
      levelendless: Number(b.levelendless) || 0,
    },
    giftsPaid: Number(attributes.giftsPaid) || 0,
  };
}

// The body of a client's save: its keys and plain values. Refused: operators (the game
// saves plain values), the ACL and any column that is not the player record's.
function clientBody(Parse, object) {
  const body = {};
  for (const key of object.dirtyKeys()) {
    if (!RECORD_FIELDS.includes(key)) refuse(Parse, `${key} is not the game's to write.`);
    if (!(object.op(key) instanceof Parse.Op.Set)) refuse(Parse, 'A save holds plain values.');
    body[key] = object.get(key);
  }
  return body;
}

const OWN_DEVICE_ONLY = 'Only the record\'s own device may change it.';

function install(Parse, className, { playSpeed = 1, now = () => Date.now() } = {}) {
  // The stored record `id` with every column, or null.
  async function readStored(config, id) {
    const found = await config.database.find(className, { objectId: id }, { limit: 1 });
    return found && found.length ? found[0] : null;
  }
  // Writes `values` over the record `id` if its revision is still `revision`; false when
  // another save came first.
  async function writeIfUnchanged(config, id, revision, values) {
    const where = { objectId: id, revision: revision === undefined ? { $exists: false } : revision };
    try {
      await config.database.update(className, where, values, {}, true);
      return true;
    } catch (error) {
      if (error && error.code === Parse.Error.OBJECT_NOT_FOUND) return false;
      throw error;
    }
  }

  Parse.Cloud.beforeFind(className, (req) => {
    if (req.master) {
      req.context[SHOWN] = 'all';
      return;
    }
    if (req.count) refuse(Parse, 'Players are not counted.');
    const query = req.query.toJSON();
    if (query.explain || query.hint) refuse(Parse, 'This query is not allowed.');
    // Includes would bring in columns the keys leave out.
    if (query.include) refuse(Parse, 'Players are found without include.');
    const where = query.where || {};
    const constrained = Object.keys(where);
    if (constrained.includes('deviceId')) {
      if (constrained.length !== 1 || typeof where.deviceId !== 'string' || where.deviceId === '') {
        refuse(Parse, 'A device is looked up by its exact deviceId alone.');
      }
      req.context[SHOWN] = 'own';
      return;
    }
    // A board: its columns alone, the scores as the server ranks them.
    req.context[SHOWN] = 'board';
    const rankedWhere = {};
    for (const key of constrained) {
      if (!BOARD_FIELDS.includes(key)) refuse(Parse, `Players are not found by ${key}.`);
      const value = where[key];
      if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
        for (const op of Object.keys(value)) if (!COMPARISONS.has(op)) refuse(Parse, `${op} is not allowed.`);
      }
      rankedWhere[RANKED[key] || key] = value;
    }
    const order = [];
    for (const key of (query.order || '').split(',').filter(Boolean)) {
      const name = key.replace(/^-/, '');
      if (!BOARD_ORDER.has(name)) refuse(Parse, `Players are not sorted by ${key}.`);
      const column = RANKED[name];
      order.push(column ? key.replace(name, column) : key);
      // Records the server has not ranked yet (saved before it ranked them) wait for their
      // next save instead of sorting first.
      if (column) {
        const c = rankedWhere[column];
        rankedWhere[column] = c !== null && typeof c === 'object' && !Array.isArray(c) ? { ...c, $exists: true }
          : c === undefined ? { $exists: true } : c;
      }
    }
    const asked = query.keys ? query.keys.split(',') : BOARD_FIELDS;
    const shown = asked.filter((key) => BOARD_FIELDS.includes(key)).map((key) => RANKED[key] || key);
    req.query._where = rankedWhere;
    req.query._order = order;
    req.query._select = shown.length ? shown : ['objectId'];
    if (req.query._limit > QUERY_LIMIT) req.query._limit = QUERY_LIMIT;
  });

  Parse.Cloud.beforeSave(className, async (req) => {
    const object = req.object;
    const at = now();
    if (req.master) {
      masterSave(req, at);
      return;
    }
    if (!req.original) {
      await create(req, at);
      return;
    }
    // Ownership first: a refused save of another's record answers alike whatever it holds.
    const ownDevice = (stored) => object.op('deviceId') instanceof Parse.Op.Set &&
      typeof object.get('deviceId') === 'string' && object.get('deviceId') === stored.deviceId;
    if (!ownDevice(req.original.attributes)) refuse(Parse, OWN_DEVICE_ONLY);
    const body = clientBody(Parse, object);

    let stored = { ...req.original.attributes, createdAt: req.original.createdAt };
    for (let attempt = 0; attempt < 5; ++attempt) {
      if (attempt > 0) {
        stored = await readStored(req.config, object.id);
        if (!stored || !ownDevice(stored)) refuse(Parse, OWN_DEVICE_ONLY);
      }
      const before = withDefaults(stored);
      const next = { ...before, ...body };
      const wrong = implausible(next);
      if (wrong) refuse(Parse, `Implausible record: ${wrong}.`);
      const change = implausibleChange(before, next);
      if (change) refuse(Parse, `Implausible change: ${change}.`);
      const past = storedPast(stored, before);
      const played = playedSince(past, at, playSpeed);
      const jump = beyondPlay(past, next, before.moneyExtra, played, playSpeed);
      if (jump) refuse(Parse, `Implausible change: ${jump}.`);
      // A gift the save pays out counts from now on.
      if (before.moneyExtra > 0 && next.moneyExtra === 0) past.giftsPaid += before.moneyExtra;
      const revision = Number.isFinite(stored.revision) ? stored.revision : undefined;
      const values = {
        ...next,
        firstSeen: dateValue(past.firstSeen), brought: past.brought, giftsPaid: past.giftsPaid,
        ...ranked(next, played),
        revision: (revision || 0) + 1,
        updatedAt: new Date(at).toISOString(),
      };
      if (await writeIfUnchanged(req.config, object.id, revision, values)) {
        // Written: what Parse Server writes after this trigger is the time of the change alone.
        object.revert();
        return;
      }
    }
    refuse(Parse, 'The record is being saved from elsewhere; try again.');
  });

  async function create(req, at) {
    const object = req.object;
    const body = clientBody(Parse, object);
    const next = withDefaults(body);
    const wrong = implausible(next);
    if (wrong) refuse(Parse, `Implausible record: ${wrong}.`);
    const unreachable = implausibleNew(next);
    if (unreachable) refuse(Parse, `Implausible record: ${unreachable}.`);
    // One record per device (the unique index made at start keeps two racing ones apart).
    const same = await req.config.database.find(className, { deviceId: next.deviceId }, { limit: 1 });
    if (same && same.length) refuse(Parse, 'This device has a record already.');
    for (const key of RECORD_FIELDS) object.set(key, next[key]);
    setPast(object, pastOf(next, at), ranked(next, 0));
    object.set('revision', 0);
  }

  function setPast(object, past, ranks) {
    object.set('firstSeen', new Date(past.firstSeen));
    object.set('brought', past.brought);
    object.set('giftsPaid', past.giftsPaid);
    object.set('rankLevel', ranks.rankLevel);
    object.set('rankEndless', ranks.rankEndless);
  }

  // The master key changes anything. What it raises counts as brought (a restored or
  // corrected record), the boards rank what it leaves within what they may, and the
  // revision moves, so a device's save racing it is checked again against it.
  function masterSave(req, at) {
    const object = req.object;
    const dirty = new Set(object.dirtyKeys());
    const next = withDefaults(object.attributes);
    if (!req.original) {
      const past = pastOf(next, at);
      if (!dirty.has('firstSeen')) object.set('firstSeen', new Date(at));
      if (!dirty.has('brought')) object.set('brought', past.brought);
      if (!dirty.has('giftsPaid')) object.set('giftsPaid', 0);
      const firstSeen = millis(object.get('firstSeen'));
      const ranks = ranked(next, Math.max(0, at - firstSeen) / 1000 * playSpeed);
      for (const key of ['rankLevel', 'rankEndless']) if (!dirty.has(key)) object.set(key, ranks[key]);
      if (!dirty.has('revision')) object.set('revision', 0);
      return;
    }
    const stored = withDefaults(req.original.attributes);
    const past = storedPast(object.attributes, stored);
    if (!dirty.has('brought')) {
      const b = { ...past.brought };
      for (const key of Object.keys(b)) if (dirty.has(key) && next[key] > b[key]) b[key] = next[key];
      object.set('brought', b);
    }
    if (!dirty.has('firstSeen')) object.set('firstSeen', new Date(past.firstSeen));
    if (!dirty.has('giftsPaid')) object.set('giftsPaid', past.giftsPaid);
    const ranks = ranked(next, playedSince(past, at, playSpeed));
    for (const key of ['rankLevel', 'rankEndless']) if (!dirty.has(key)) object.set(key, ranks[key]);
    if (!dirty.has('revision')) object.increment('revision');
  }
}

// Ranks the records saved before the server ranked its players, counting from when each
// was made, with what it holds as what it brought; returns how many. Until then a board
// leaves them out. Another instance doing the same at once changes nothing: each record is
// ranked only while it has no rank.
async function rankUnranked(config, className, { playSpeed = 1, now = Date.now(), batch = 500 } = {}) {
  let ranks = 0;
  for (;;) {
    const rows = await config.database.find(className, { rankLevel: { $exists: false } }, { limit: batch });
    if (!rows || !rows.length) return ranks;
    for (const row of rows) {
      const record = withDefaults(row);
      const past = storedPast(row, record);
      const values = {
        firstSeen: dateValue(past.firstSeen), brought: past.brought, giftsPaid: past.giftsPaid,
        ...ranked(record, playedSince(past, now, playSpeed)),
      };
      try {
        await config.database.update(className, { objectId: row.objectId, rankLevel: { $exists: false } }, values, {}, true);
        ++ranks;
      } catch (error) {
        if (!error || error.code !== 101) throw error; // ranked meanwhile
      }
    }
  }
}

// The answer a client gets for a players' request: `shown` is what the find trigger
// decided ('all' for the master key, 'own' for a device's look-up, 'board' otherwise);
// `isRead` tells a query's or a get's answer from a save's. Nothing the server keeps for
// itself leaves it; a board shows its columns alone, whatever a query asked to add (an
// includeAll, say), with the ranked scores under the game's names; a save is answered
// with the server's own members (the new objectId and createdAt, or updatedAt) alone.
function shownToClients(body, shown, isRead) {
  if (shown === 'all' || body === null || typeof body !== 'object' || Array.isArray(body)) return body;
  if ('code' in body && 'error' in body) return body;
  const pick = (o, keys) => {
    const out = {};
    for (const key of keys) if (key in o) out[key] = o[key];
    return out;
  };
  if (!isRead) return pick(body, ['objectId', 'createdAt', 'updatedAt']);
  const one = (o) => {
    if (o === null || typeof o !== 'object' || Array.isArray(o)) return o;
    if (shown === 'own') {
      const out = { ...o };
      for (const key of SERVER_FIELDS) delete out[key];
      return out;
    }
    const out = pick(o, ['objectId', 'createdAt', 'updatedAt', 'nickname']);
    for (const [name, column] of Object.entries(RANKED)) if (column in o) out[name] = o[column];
    return out;
  };
  if (Array.isArray(body.results)) return { ...body, results: body.results.map(one) };
  return one(body);
}

module.exports = {
  install, shownToClients, rankUnranked, SHOWN, implausible, implausibleNew, implausibleChange, beyondPlay, ranked, pastOf,
  reachableLevel, missionsPay, shortestMissionSeconds, missionPay, missionKilometers, fastestShip, advertPay,
  BOARD_FIELDS, SERVER_FIELDS, QUERY_LIMIT, LEVEL_CAP, ENDLESS_CAP, GAME,
};
