// The server's log, kept from growing without bound: Parse Server hands every line to
// this adapter (its `loggerAdapter`), which writes warnings and errors to one file in the
// logs folder and, once the file passes its size, starts it afresh beside one older file.
// Requests the server refuses (a forged save, a closed route, a save over the limit) are
// the clients' doing and come in floods: they are counted and written as one line a
// minute. Past a number of lines a minute the rest are counted as well, so no flood of
// any kind writes more than that.
'use strict';

const fs = require('fs');
const path = require('path');

const SEVERITY = { error: 0, warn: 1, info: 2, http: 3, verbose: 4, debug: 5, silly: 6 };
// Answers to what a client sent: Parse Server's codes for a server fault are 1 (internal
// error), 141 (a Cloud Code failure) and -1 (another cause).
const SERVER_FAULTS = new Set([1, 141, -1]);

class BoundedLog {
  constructor({ logsFolder, logLevel = 'warn', maxBytes = 4 << 20, linesPerMinute = 120, lineBytes = 2000 } = {}) {
    this.file = logsFolder ? path.join(logsFolder, 'parse-server.log') : null;
    if (this.file) fs.mkdirSync(logsFolder, { recursive: true });
    this.level = SEVERITY[logLevel] ?? SEVERITY.warn;
    this.maxBytes = maxBytes;
    this.linesPerMinute = linesPerMinute;
    this.lineBytes = lineBytes;
    this.minute = this.startMinute();
    this.timer = setInterval(() => this.endMinute(), 60 * 1000);
    this.timer.unref();
  }

  startMinute() { return { lines: 0, leftOut: 0, refused: new Map() }; }

  log(level, ...args) {
    if ((SEVERITY[level] ?? SEVERITY.info) > this.level) return;
    const first = String(args[0]);
    // A closed route: Parse Server refuses it with an error of its own, counted below.
    if (first.startsWith('Route not allowed by routeAllowList')) return;
    if (/^Request using [a-z -]*key rejected/.test(first)) {
      this.minute.refused.set('key', (this.minute.refused.get('key') || 0) + 1);
      return;
    }
    const code = refusalCode(args);
    if (code !== null) {
      // Parse Server's error handler writes each refused request once ("Parse error: ");
      // other lines about the same refusal say it again.
      if (first.startsWith('Parse error')) {
        this.minute.refused.set(code, (this.minute.refused.get(code) || 0) + 1);
      }
      return;
    }
    if (this.minute.lines >= this.linesPerMinute) {
      ++this.minute.leftOut;
      return;
    }
    ++this.minute.lines;
    this.write(level, args.map(text).join(' '));
  }

  // Parse Server's interface for reading logs back (its logs route, closed here).
  query(options, callback) {
    if (callback) callback([]);
    return Promise.resolve([]);
  }

  endMinute() {
    const { refused, leftOut } = this.minute;
    this.minute = this.startMinute();
    if (refused.size) {
      let total = 0;
      const codes = [];
      for (const [code, n] of refused) {
        total += n;
        codes.push(`code ${code}: ${n}`);
      }
      this.write('warn', `refused ${total} requests in the last minute (${codes.join(', ')})`);
    }
    if (leftOut) this.write('warn', `${leftOut} more lines in the last minute left out`);
  }

  write(level, message) {
    let line = `${new Date().toISOString()} ${level}: ${message}`;
    if (line.length > this.lineBytes) line = `${line.slice(0, this.lineBytes)}...`;
    line = line.replace(/[\r\n]+/g, ' | ') + '\n';
    if (!this.file) {
      process.stderr.write(line);
      return;
    }
    try {
      let size = 0;
      try { size = fs.statSync(this.file).size; } catch { /* a new file */ }
      if (size + line.length > this.maxBytes) fs.renameSync(this.file, `${this.file}.1`);
      fs.appendFileSync(this.file, line);
    } catch (error) {
      process.stderr.write(`floemark-server: cannot write the log: ${error.message}\n`);
    }
  }
}

// The Parse error code of a line about a refused request (the error itself, or a detail
// that holds it), or null for every other line.
function refusalCode(args) {
  for (const arg of args) {
    if (!arg || typeof arg !== 'object') continue;
    for (const e of [arg, arg.error]) {
      if (e && typeof e === 'object' && Number.isInteger(e.code)) return SERVER_FAULTS.has(e.code) ? null : e.code;
    }
  }
  return null;
}

function text(arg) {
  if (typeof arg === 'string') return arg;
  if (arg instanceof Error) return `${arg.message}${arg.code !== undefined ? ` (code ${arg.code})` : ''}`;
  try { return JSON.stringify(arg); } catch { return String(arg); }
}

module.exports = { BoundedLog };
