// The rules of server/player-rules.js at the pace of a person playing (playSpeed 1), with a
// clock the tests set, where the local test server lets its machine clients go far faster.
// The game's figures come from the table its build writes (server/game-tables.json).
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const rules = require('../../../server/player-rules');

const { ships, boosters, adverts, missions } = rules.GAME;
// Kilometres a second at the top speed of the fastest ship a player of `level` can have.
const fullSpeed = (level) => rules.fastestShip(level).kilometresPerSecond;

const record = (changes) => ({
  compareDate: '03/15/2024 14:05:09', nickname: 'Pilot', deviceId: 'd', money: 0, moneyTotal: 0, moneySpent: 0,
  level: 1, levelendless: 0, boosters: Array(boosters.kinds).fill(0), lang: 'en', shipSelected: 0,
  shipUnlocked: ships.filter((ship) => ship.buyIndex !== undefined).map(() => 0),
  isBanned: false, bannedReason: '', forceCloudUpdate: false, watchedAds: 0, boughtPremium: 0, moneyExtra: 0,
  version: '1', ...changes,
});

test('the shortest missions follow the game\'s lengths and ship speeds', () => {
  // The lengths the game itself works out, in single precision, at the levels its build wrote.
  for (const [level, kilometres] of Object.entries(missions.kilometresAt)) {
    assert.strictEqual(rules.missionKilometers(Number(level)), kilometres, `level ${level}`);
  }
  assert.ok(Math.abs(rules.shortestMissionSeconds(1) - rules.missionKilometers(1) / ships[0].kilometresPerSecond) < 1e-9);
  // A ship flies from the level it is sold at, not from the level before.
  assert.strictEqual(rules.fastestShip(1), ships[0]);
  for (const ship of ships.filter((s) => s.unlockLevel !== undefined)) {
    assert.ok(rules.fastestShip(ship.unlockLevel - 1).speed < ship.speed, `before level ${ship.unlockLevel}`);
    assert.strictEqual(rules.fastestShip(ship.unlockLevel), ship, `at level ${ship.unlockLevel}`);
  }
});

test('the levels play reaches in a time: none before the mission under way ends, 57 in the first hour', () => {
  const cases = [
    // [from level, seconds, highest level]
    [1, 0, 1], [1, 7.9, 1], [1, 8, 2], [1, 8 + rules.shortestMissionSeconds(2) - 0.01, 2],
    [1, 8 + rules.shortestMissionSeconds(2) + 0.01, 3], [1, 3600, 57], [10, 97, 12], [9999, 1e12, rules.LEVEL_CAP], [rules.LEVEL_CAP, 1e12, rules.LEVEL_CAP],
    [1, 1e12, rules.LEVEL_CAP],
  ];
  for (const [from, seconds, level] of cases) {
    assert.strictEqual(rules.reachableLevel(from, seconds), level, `from ${from} in ${seconds} s`);
  }
});

// A record the server first saw holding `brought`, and a save of it `seconds` later.
function beyond(brought, change, seconds, { giftsPaid = 0, pendingGift = 0 } = {}) {
  const past = rules.pastOf(record(brought), 0);
  past.giftsPaid = giftsPaid;
  return rules.beyondPlay(past, record({ ...brought, ...change }), pendingGift, seconds, 1);
}

test('growth by the clock since the server first saw the record, whatever the saves in between', () => {
  const start = { level: 1, money: 0, moneyTotal: 0 };
  const cases = [
    // [what, brought, change, seconds since first seen, extras, refused field or null]
    ['level 1 to 12 in 97 s (a save every 8 s)', start, { level: 12 }, 97, {}, 'level'],
    ['level 1 to 3 in 97 s', start, { level: 3 }, 97, {}, null],
    ['an hour of missions from level 1', start, { level: 57 }, 3600, {}, null],
    ['an hour and a level more', start, { level: 58 }, 3600, {}, 'level'],
    ['60 adverts and their coins within a second', start, { watchedAds: 60, moneyTotal: 25890 }, 1, {}, 'watchedAds'],
    ['the coins of 60 missions within a second', start, { moneyTotal: 25890 }, 1, {}, 'moneyTotal'],
    ['an advert under way when first seen', start, { watchedAds: 1, moneyTotal: adverts.firstReward }, 1, {}, null],
    ['a mission\'s pay twice over', { level: 10, moneyTotal: 1000 },
      { level: 11, moneyTotal: 1000 + 2 * rules.missionsPay(9, 10) }, 60, {}, 'moneyTotal'],
    ['the missions from level 10 to 12', { level: 10, moneyTotal: 1000 },
      { level: 12, moneyTotal: 1000 + rules.missionsPay(9, 11) }, 97, {}, null],
    ['57 600 000 km of endless distance in 0.3 s', { level: 30 }, { levelendless: 57600000 }, 0.3, {}, 'levelendless'],
    ['a run of an hour at full speed begun before the record was seen', { level: 30 },
      { levelendless: fullSpeed(30) * 3600 }, 1, {}, null],
    ['a run faster than the ship', { level: 30 }, { levelendless: fullSpeed(30) * 3600 * 2 + 1 }, 3600, {}, 'levelendless'],
    ['the distance brought stays', { level: 30, levelendless: 5e7 }, {}, 1, {}, null],
    ['a gift of 1000 paid', start, { moneyTotal: 1000 }, 1, { pendingGift: 1000 }, null],
    ['a gift of 1000 counted 30 times', start, { moneyTotal: 30000 }, 30, { pendingGift: 1000 }, 'moneyTotal'],
    ['a gift paid out before counts once', start, { moneyTotal: 1000 }, 30, { giftsPaid: 1000 }, null],
    ['a gift paid out before counted twice', start, { moneyTotal: 2000 }, 30, { giftsPaid: 1000 }, 'moneyTotal'],
  ];
  for (const [what, brought, change, seconds, extras, refused] of cases) {
    assert.strictEqual(beyond(brought, change, seconds, extras), refused, what);
  }
});

test('counters that only grow never go down, and the flags move only as the game moves them', () => {
  const stored = record({ money: 1000, moneyTotal: 21000, moneySpent: 20000, watchedAds: 5, boughtPremium: 1, moneyExtra: 300 });
  const cases = [
    ['boosters bought, their coins given back', { moneySpent: 0, money: 21000 }, 'moneySpent'],
    ['coins earned taken back', { moneyTotal: 20500, money: 500 }, 'moneyTotal'],
    ['adverts unwatched', { watchedAds: 4 }, 'watchedAds'],
    ['a purchase undone', { boughtPremium: 0 }, 'boughtPremium'],
    ['the gift paid out', { moneyExtra: 0 }, null],
    ['a gift raised', { moneyExtra: 5000 }, 'moneyExtra'],
    ['a restore forced', { forceCloudUpdate: true }, 'forceCloudUpdate'],
    ['a mission paid', { moneyTotal: 21300, money: 1300 }, null],
  ];
  for (const [what, change, refused] of cases) {
    assert.strictEqual(rules.implausibleChange(stored, record({ ...stored, ...change })), refused, what);
  }
});

test('the boards rank what play since the record was first seen can reach, never more than it holds', () => {
  const forged = record({ level: rules.LEVEL_CAP, levelendless: rules.ENDLESS_CAP, watchedAds: 1000000 });
  const cases = [
    // [what, record, seconds since first seen, rankLevel, rankEndless]
    ['a forged record when it arrives', forged, 0, 1, 0],
    ['a forged record an hour on', forged, 3600, 57, fullSpeed(57) * 3600],
    ['a player who began at level 1 with the server', record({ level: 57, levelendless: 900000 }), 3600, 57, 900000],
    ['a player who brought level 30 from offline play, a minute on', record({ level: 30 }), 60, 3, 0],
  ];
  for (const [what, r, seconds, level, endless] of cases) {
    const ranks = rules.ranked(r, seconds);
    assert.strictEqual(ranks.rankLevel, level, what);
    assert.strictEqual(ranks.rankEndless, Math.min(r.levelendless, endless), what);
  }
});

test('names hold no control or format characters', () => {
  const cases = [
    ['Pilot', null], ['Zoë', null], ['J\u{1F680}x', null], ['Ab\u202ecd', 'nickname'], ['Ab\u200bcd', 'nickname'],
    ['Ab\u200fcd', 'nickname'], ['Ab\u2060cd', 'nickname'], ['Ab\u2064cd', 'nickname'], ['\ufeffAbc', 'nickname'],
    ['Ab\u00adcd', 'nickname'], ['Ab\u{E0041}cd', 'nickname'], ['Ab\u0085cd', 'nickname'], ['Ab\u001bcd', 'nickname'],
  ];
  for (const [nickname, refused] of cases) {
    assert.strictEqual(rules.implausible(record({ nickname })), refused, JSON.stringify(nickname));
  }
});

test('a client sees nothing the server keeps for itself, and a board its columns under the game\'s names', () => {
  const stored = { objectId: 'abcde', createdAt: 'c', updatedAt: 'u', nickname: 'Ann', level: 90, deviceId: 'd', boosters: [1],
    firstSeen: { __type: 'Date', iso: 'x' }, brought: {}, giftsPaid: 0, rankLevel: 12, rankEndless: 300, revision: 4 };
  const board = rules.shownToClients({ results: [stored] }, 'board', true).results[0];
  assert.deepStrictEqual(board, { objectId: 'abcde', createdAt: 'c', updatedAt: 'u', nickname: 'Ann', level: 12, levelendless: 300 });
  const own = rules.shownToClients({ results: [stored] }, 'own', true).results[0];
  for (const key of rules.SERVER_FIELDS) assert.ok(!(key in own), key);
  assert.strictEqual(own.level, 90);
  assert.deepStrictEqual(rules.shownToClients(stored, undefined, false), { objectId: 'abcde', createdAt: 'c', updatedAt: 'u' });
  assert.deepStrictEqual(rules.shownToClients(stored, 'all', true), stored);
});
