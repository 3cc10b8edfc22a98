// The growth limits of server/player-rules.js at the pace of a person playing (playSpeed
// 1), where the local test server lets its machine clients go far faster.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const rules = require('../../../server/player-rules');

const record = (changes) => ({
  compareDate: '03/15/2024 14:05:09', nickname: 'Pilot', deviceId: 'd', money: 0, moneyTotal: 0, moneySpent: 0,
  level: 1, levelendless: 0, boosters: [0, 0, 0, 0], lang: 'en', shipSelected: 0, shipUnlocked: [0, 0, 0, 0],
  isBanned: false, bannedReason: '', forceCloudUpdate: false, watchedAds: 0, boughtPremium: 0, moneyExtra: 0,
  version: '1', ...changes,
});

test('the shortest missions follow the game\'s lengths and ship speeds', () => {
  assert.strictEqual(rules.missionKilometers(1), 26252);
  assert.strictEqual(rules.missionKilometers(10), 35355);
  assert.ok(Math.abs(rules.shortestMissionSeconds(1) - 26252 / 800) < 1e-9);
  assert.strictEqual(rules.fastestShip(49), 1);
  assert.strictEqual(rules.fastestShip(200), 5);
});

test('growth between two saves at real-time pace', () => {
  const from = record({ level: 10, money: 1000, moneyTotal: 1000 });
  const cases = [
    // [what, change, seconds since the stored save, refused field or null]
    ['the mission under way ends a continue\'s stretch after the save', { level: 11 }, 10, null],
    ['a level a second after the save', { level: 11 }, 1, 'level'],
    ['a second mission needs its flight', { level: 12 }, 30, 'level'],
    ['a second mission after its flight', { level: 12 }, 60, null],
    ['an hour of missions at level 10', { level: 110 }, 3600, 'level'],
    ['a mission pays its level bonus twice and 200 per Speed', { level: 11, moneyTotal: 1000 + 2 * 9 + 200 + 2 * 10 + 200 }, 60, null],
    ['more coins than the missions pay', { level: 11, moneyTotal: 1000 + 1000 }, 60, 'moneyTotal'],
    ['an advert pays 200', { watchedAds: 1, moneyTotal: 1000 + 200 }, 30, null],
    ['twenty adverts in a minute', { watchedAds: 20 }, 60, 'watchedAds'],
    ['an endless run of an hour at Speed 1', { levelendless: 800 * 3600 }, 60, null],
    ['an endless run faster than the ship', { levelendless: 800 * 3600 * 3 }, 60, 'levelendless'],
  ];
  for (const [what, change, seconds, refused] of cases) {
    assert.strictEqual(rules.implausibleChange(from, record({ ...from, ...change }), seconds, 1), refused, what);
  }
});
