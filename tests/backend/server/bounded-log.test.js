// The server's log under floods: refusals counted into one line a minute, any other flood
// cut at its lines a minute, and the files on disk never past twice their size.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { BoundedLog } = require('../../../server/bounded-log');

function folder() { return fs.mkdtempSync(path.join(os.tmpdir(), 'floemark-log-')); }
function bytes(dir) { return fs.readdirSync(dir).reduce((n, f) => n + fs.statSync(path.join(dir, f)).size, 0); }

test('refused requests are counted, not written one by one', () => {
  const dir = folder();
  const log = new BoundedLog({ logsFolder: dir });
  for (let i = 0; i < 5000; ++i) {
    log.log('error', 'Parse error: ', { code: 119, message: 'Only the record\'s own device may change it.' });
    log.log('error', `Error handling request: ParseError: refused ${i}`, { error: { code: 119 } });
    log.log('error', 'Route not allowed by routeAllowList: POST batch');
    log.log('error', 'Request using master key rejected as the request IP address \'10.0.0.1\' is not set');
  }
  log.endMinute();
  const text = fs.readFileSync(path.join(dir, 'parse-server.log'), 'utf8');
  assert.strictEqual(text.trim().split('\n').length, 1, text);
  assert.match(text, /refused 10000 requests in the last minute \(code 119: 5000, code key: 5000\)/);
  fs.rmSync(dir, { recursive: true });
});

test('any other flood is cut at the lines a minute, and the files stay within twice their size', () => {
  const dir = folder();
  const log = new BoundedLog({ logsFolder: dir, maxBytes: 10000, linesPerMinute: 50 });
  for (let minute = 0; minute < 40; ++minute) {
    for (let i = 0; i < 1000; ++i) log.log('error', 'Uncaught internal server error.', new Error(`the database is away ${i}`));
    log.endMinute();
  }
  assert.ok(bytes(dir) <= 2 * 10000, `${bytes(dir)} bytes`);
  assert.deepStrictEqual(fs.readdirSync(dir).sort(), ['parse-server.log', 'parse-server.log.1']);
  assert.match(fs.readFileSync(path.join(dir, 'parse-server.log'), 'utf8'), /950 more lines in the last minute left out/);
  log.log('info', 'not written at the warn level');
  fs.rmSync(dir, { recursive: true });
});
