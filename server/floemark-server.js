// The Parse Server that Floemark speaks to, with the game's two classes.
//
//   node floemark-server.js SETTINGS.json
//
// SETTINGS.json (written by scripts/backend, readable by its owner only) holds the
// database address, the port, the application id, the REST key and the master key, and
// optionally "host" (the address to listen on, 127.0.0.1 unless given) and "publicURL"
// (the address the game reaches the server by, such as https://example.org/parse, when a
// reverse proxy stands in front, with "trustProxy": "loopback"; see docs/server.md),
// "writesPerMinute" (saves per client address, 60), "countLocalSaves" (count this machine's
// own saves as well, for load runs; false), "redisUrl" (the Redis server where every
// instance counts the saves, so that they share the limit) and "playSpeed" (1). Once
// the server answers, this program makes sure the statistics object exists and carries
// the game's current version, then writes the game's configuration file (the URLs, the
// application id, the REST key and the statistics object id; never the master key).
'use strict';

const fs = require('fs');
const path = require('path');
const { ParseServer } = require('parse-server');
const playerRules = require('./player-rules');
const { BoundedLog } = require('./bounded-log');

// Parse Server's save limiter keeps its counts in Redis. Should Redis be away, a count
// gives up after a second (and the save goes on, as Parse Server's limiter lets it)
// instead of waiting in the Redis client's queue until Redis is back: no save waits
// long on Redis. (Start Redis before the server: the limiter loads its script at start.)
const redis = require('redis');
const createRedisClient = redis.createClient;
redis.createClient = (options) => createRedisClient({ ...options, commandOptions: { timeout: 1000 } });

const settingsPath = process.argv[2];
if (!settingsPath) {
  console.error('usage: node floemark-server.js SETTINGS.json');
  process.exit(2);
}
const settings = JSON.parse(fs.readFileSync(settingsPath, 'utf8'));

const PLAYERS = 'Player';
const STATISTICS = 'Statistics';

// Every column of the player record's text; objectId, createdAt and updatedAt are the
// server's own.
const playerFields = {
  compareDate: { type: 'String' },
  nickname: { type: 'String' },
  deviceId: { type: 'String' },
  money: { type: 'Number' },
  moneyTotal: { type: 'Number' },
  moneySpent: { type: 'Number' },
  level: { type: 'Number' },
  levelendless: { type: 'Number' },
  boosters: { type: 'Array' },
  lang: { type: 'String' },
  shipSelected: { type: 'Number' },
  shipUnlocked: { type: 'Array' },
  isBanned: { type: 'Boolean' },
  bannedReason: { type: 'String' },
  forceCloudUpdate: { type: 'Boolean' },
  watchedAds: { type: 'Number' },
  boughtPremium: { type: 'Number' },
  moneyExtra: { type: 'Number' },
  version: { type: 'String' },
  // The server's own (server/player-rules.js): no client writes or sees them.
  firstSeen: { type: 'Date' },
  brought: { type: 'Object' },
  giftsPaid: { type: 'Number' },
  rankLevel: { type: 'Number' },
  rankEndless: { type: 'Number' },
  revision: { type: 'Number' },
};

// The game (application id + REST key, no user) may look players up, read them, create
// and update them; it may never delete one or add a column. The statistics object is
// read-only for it. What it may see of a player and which saves it may make is the
// business of player-rules.js. The master key passes by all of this and stays on the server.
const nobody = {};
const everyone = { '*': true };
const definitions = [
  {
    className: PLAYERS,
    fields: playerFields,
    // The boards sort by the ranked scores. Each device's record is unique as well (an
    // index made at start, below).
    indexes: { deviceId_1: { deviceId: 1 }, rankLevel_1: { rankLevel: 1 }, rankEndless_1: { rankEndless: 1 } },
    classLevelPermissions: {
      find: everyone, get: everyone, count: nobody, create: everyone, update: everyone,
      delete: nobody, addField: nobody, protectedFields: { '*': [] },
    },
  },
  {
    className: STATISTICS,
    fields: { version: { type: 'String' } },
    classLevelPermissions: {
      find: everyone, get: everyone, count: nobody, create: nobody, update: nobody,
      delete: nobody, addField: nobody, protectedFields: { '*': [] },
    },
  },
];

const host = settings.host || '127.0.0.1';
// How this program reaches the server, and how the game does.
const serverURL = `http://${host.includes(':') ? `[${host}]` : host}:${settings.port}/parse`;
const publicURL = (settings.publicURL || serverURL).replace(/\/+$/, '');

// Objects come back with objectId, createdAt and updatedAt first, then their columns, as
// the game reads them: its version check takes the fourth member of the statistics
// object, whatever `keys` the query named.
const serverFirst = ['objectId', 'createdAt', 'updatedAt'];
function inGameOrder(object) {
  if (object === null || typeof object !== 'object' || Array.isArray(object)) return object;
  const ordered = {};
  for (const key of serverFirst) if (key in object) ordered[key] = object[key];
  for (const [key, value] of Object.entries(object)) if (!(key in ordered)) ordered[key] = value;
  return ordered;
}
// A players' answer goes out as player-rules.js decides (what a client may see of it),
// known by then from the find trigger (in the request's context).
const playersRoute = new RegExp(`^/parse/classes/${PLAYERS}(/|$)`);
function objectOrder(req, res, next) {
  if (stopping) {
    // Draining: the balancer's health check fails, and no connection is kept for reuse.
    res.setHeader('Connection', 'close');
    if (req.path === '/parse/health') return res.status(503).json({ status: 'stopping' });
  }
  if (req.path.startsWith('/parse/classes/')) {
    const players = playersRoute.test(req.path);
    const json = res.json.bind(res);
    res.json = (body) => {
      // The method as Parse Server took it (a POST may ask to be read as a GET).
      const isRead = req.method === 'GET';
      const shown = req.info && req.info.context ? req.info.context[playerRules.SHOWN] : undefined;
      if (players) body = playerRules.shownToClients(body, shown, isRead);
      if (isRead) {
        if (body && Array.isArray(body.results)) body = { ...body, results: body.results.map(inGameOrder) };
        else body = inGameOrder(body);
      }
      return json(body);
    };
  }
  next();
}

// The only routes a game build reaches; users, installations, sessions, functions, files,
// batches and every other class answer "Permission denied" without the master key.
const gameRoutes = [
  'health',
  `classes/${PLAYERS}`, `classes/${PLAYERS}/[A-Za-z0-9]+`,
  `classes/${STATISTICS}`, `classes/${STATISTICS}/[A-Za-z0-9]+`,
];

// Saves per client address and minute. A player's saves follow coin changes (a mission
// paid, a booster or ship bought, an advert paid), a few a minute at the most; requests
// from 127.0.0.1 itself (this machine's tools and tests) are not counted by Parse Server.
// With a Redis server every instance counts in it, so the limit holds for all of them
// together.
const writesPerMinute = Number(settings.writesPerMinute || 60);
// The largest request body: a player record is under a kilobyte. A longer body is turned
// away before it is read, so nobody's request waits while a huge one is parsed.
const MAX_BODY = '4kb';
// How many times faster than real time a client may play: 1 for players; a test server
// whose clients are the headless autopilot and the tests sets more (scripts/backend).
const playSpeed = Number(settings.playSpeed || 1);

let api = null;
const log = new BoundedLog({ logsFolder: settings.logsFolder, logLevel: 'warn' });
async function main() {
  api = await ParseServer.startApp({
    cloud: (Parse) => playerRules.install(Parse, PLAYERS, { playSpeed }),
    routeAllowList: gameRoutes,
    rateLimit: [{
      requestPath: '/classes/*path',
      requestMethods: ['POST', 'PUT', 'DELETE'],
      requestTimeWindow: 60 * 1000,
      requestCount: writesPerMinute,
      errorResponseMessage: 'Too many saves, try again later.',
      includeInternalRequests: Boolean(settings.countLocalSaves),
      ...(settings.redisUrl ? { redisUrl: settings.redisUrl } : {}),
    }],
    maxUploadSize: MAX_BODY,
    // No query answers more rows than a board holds.
    maxLimit: playerRules.QUERY_LIMIT,
    databaseURI: settings.databaseURI,
    appId: settings.appId,
    restAPIKey: settings.restKey,
    masterKey: settings.masterKey,
    masterKeyIps: ['127.0.0.1', '::1'],
    maintenanceKeyIps: ['127.0.0.1', '::1'],
    readOnlyMasterKeyIps: ['127.0.0.1', '::1'],
    serverURL,
    publicServerURL: publicURL,
    port: settings.port,
    host,
    // Behind a reverse proxy on this machine every request comes from 127.0.0.1; trusting
    // the proxy makes the client's own address count for masterKeyIps.
    trustProxy: settings.trustProxy,
    mountPath: '/parse',
    // The game's page (served from another origin) may send the headers the game sends;
    // the browser asks first (CORS) and Parse Server answers with these besides its own.
    allowHeaders: ['X-Parse-Application-Id', 'X-Parse-REST-API-Key', 'Content-Type'],
    middleware: objectOrder,
    allowClientClassCreation: false,
    enableAnonymousUsers: false,
    allowCustomObjectId: false,
    enforcePrivateUsers: true,
    verifyServerUrl: false,
    // Warnings and errors, in a log of bounded size where refusals are counted, not written
    // one by one (bounded-log.js); a refused save's record is never written out.
    loggerAdapter: log,
    logLevel: 'warn',
    logsFolder: settings.logsFolder,
    logLevels: { triggerBeforeError: 'silent', triggerBeforeSuccess: 'silent', triggerAfter: 'silent' },
    schema: {
      definitions,
      strict: true,
      lockSchemas: true,
      deleteExtraFields: false,
      recreateModifiedFields: false,
    },
    fileUpload: { enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false, allowedFileUrlDomains: [] },
    pages: { encodePageParamHeaders: true },
    // This server's own choices where Parse Server announces new defaults.
    requestComplexity: {
      includeDepth: 10, includeCount: 100, subqueryDepth: 10, queryDepth: 10,
      graphQLDepth: 20, graphQLFields: 200, batchRequestLimit: 100,
    },
    protectedFieldsOwnerExempt: false,
    protectedFieldsTriggerExempt: true,
    protectedFieldsSaveResponseExempt: false,
    installation: { duplicateDeviceTokenActionEnforceAuth: true },
    allowAggregationForReadOnlyMasterKey: false,
  });

  // Errors Parse Server has answered already (a body too large to read, one that is no
  // JSON) end here instead of in Express's own handler, which would write each one's
  // stack to the output: a flood of them must not fill the disk. They count as refusals
  // in the bounded log.
  api.expressApp.use((error, req, res, next) => {
    if (!res.headersSent) return next(error);
    log.log('error', 'Parse error: ', { code: error.status || error.statusCode || 400, message: error.message });
  });

  // Parse Server's own signal handlers cut every connection at once; this program's stop
  // (below) lets the answers under way go out first.
  for (const signal of ['SIGTERM', 'SIGINT']) {
    process.removeAllListeners(signal);
    process.on(signal, stop);
  }

  await ensureOneRecordPerDevice();
  const statisticId = await ensureStatistics(String(settings.version));
  writeGameConfig(statisticId);
  // Records from before the server ranked its players join the boards, in the background.
  const config = require('parse-server/lib/Config').get(settings.appId);
  playerRules.rankUnranked(config, PLAYERS, { playSpeed })
    .then((n) => { if (n) console.log(`floemark-server: ranked ${n} players saved before the boards were ranked`); })
    .catch((error) => console.error(`floemark-server: ranking the players stopped: ${error.message || error}`));
  console.log(`floemark-server: ready on ${serverURL}` + (publicURL !== serverURL ? `, reached as ${publicURL}` : ''));
}

async function rest(method, route, body) {
  const response = await fetch(`${serverURL}/${route}`, {
    method,
    headers: {
      'X-Parse-Application-Id': settings.appId,
      'X-Parse-Master-Key': settings.masterKey,
      'Content-Type': 'application/json',
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${JSON.stringify(answer)}`);
  return answer;
}

// A unique index on the players' deviceId, so that two records for one device cannot be
// made even by two requests at once. A database that already holds such a pair keeps
// working with the save rule's own check (and says so).
async function ensureOneRecordPerDevice() {
  const config = require('parse-server/lib/Config').get(settings.appId);
  const schema = await (await config.database.loadSchema()).getOneSchema(PLAYERS, true);
  try {
    await config.database.adapter.ensureUniqueness(PLAYERS, schema, ['deviceId']);
  } catch (error) {
    console.error(`floemark-server: no unique index on ${PLAYERS}.deviceId: ${error.message || error}`);
  }
}

// One statistics object, made at the first start; its version follows the game's.
async function ensureStatistics(version) {
  const found = await rest('GET', `classes/${STATISTICS}?order=createdAt&limit=1`);
  if (found.results.length === 0) {
    const made = await rest('POST', `classes/${STATISTICS}`, { version });
    return made.objectId;
  }
  const id = found.results[0].objectId;
  if (found.results[0].version !== version) await rest('PUT', `classes/${STATISTICS}/${id}`, { version });
  return id;
}

function writeGameConfig(statisticsId) {
  const config = {
    playersUrl: `${publicURL}/classes/${PLAYERS}`,
    statisticsUrl: `${publicURL}/classes/${STATISTICS}`,
    statisticsId,
    applicationId: settings.appId,
    restKey: settings.restKey,
    ...settings.gameConfigExtra,
  };
  const target = settings.gameConfigPath;
  const temporary = `${target}.tmp`;
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.writeFileSync(temporary, JSON.stringify(config, null, 2) + '\n', { mode: 0o600 });
  fs.renameSync(temporary, target);
}

// Behind a balancer a stop first drains: the health check fails and answers close their
// connections, so the balancer takes the instance out within a second while every request
// under way (a save being written) is answered. Then new connections are refused and the
// process ends once the last answer is out, after five more seconds at most. A server
// without a balancer stops at once.
const DRAIN_MS = settings.publicURL ? 1500 : 0;
let stopping = false;
function stop() {
  if (stopping) return;
  stopping = true;
  const server = api && api.server;
  if (!server || DRAIN_MS === 0) process.exit(0);
  setTimeout(() => {
    server.close(() => process.exit(0));
    server.closeIdleConnections();
    setTimeout(() => process.exit(0), 5000).unref();
  }, DRAIN_MS);
}
process.on('SIGTERM', stop);
process.on('SIGINT', stop);

main().catch((error) => {
  console.error(`floemark-server: cannot start: ${error.message || error}`);
  process.exit(1);
});
