// The browser build played in a real browser: Debian's chromium, headless,
// WebGL 2 through SwiftShader, driven by playwright-core. Everything the page
// loads comes from a server on 127.0.0.1 (a free port picked at run time);
// any other request fails the test. Every wait is for a condition, each with
// its own limit, and the whole run has one too.
//
//   node tests/web/browser_test.mjs BUILD_DIR [--figures FILE.json] [--screenshots DIR]
//
// --figures also plays two measured matches (frame times with the drawing included).
//
// 1. A first visit: the lobby appears; the Heroes tab is touched (the game
//    saves that the hero was seen); Play is tapped; 30 s of held joystick
//    drags on the lower screen; the match ran and the hero moved; after a
//    reload the saved progress is back.
// 2. A bad stored document (two kinds): the lobby still opens, the message
//    names the file, and the bad document is kept aside, readable.
// 3. A browser without WebGL 2: a clear message, and nothing downloaded.
import { chromium } from 'playwright-core';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
const buildDir = args[0];
const option = (name) => (args.indexOf(name) >= 0 ? args[args.indexOf(name) + 1] : undefined);
const figuresFile = option('--figures');
const screenshotDir = option('--screenshots');
const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

const RUN_LIMIT_MS = process.argv.includes("--figures") ? 400_000 : 240_000;
const LOAD_LIMIT_MS = 30_000;
const PLAY_MS = 30_000;
const PLAY_BUTTON = 'Canvas/Menu/Content/Home/PlayButton';
const HEROES_TAB = 'Canvas/BottomBar/HeroesTabButton';
const HOME_TAB = 'Canvas/BottomBar/HomeTabButton';

let browser;
let server;
const failures = [];
const figures = {};

const watchdog = setTimeout(() => {
  console.error(`web test: FAILED, still running after ${RUN_LIMIT_MS / 1000} s`);
  process.exit(1);
}, RUN_LIMIT_MS);

function check(condition, what) {
  if (condition) {
    console.log(`  ok: ${what}`);
  } else {
    console.log(`  FAILED: ${what}`);
    failures.push(what);
  }
  return condition;
}

async function newPage(origin, { withoutWebGl2 = false, deviceScaleFactor = 2 } = {}) {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 },
    deviceScaleFactor,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  page.setDefaultTimeout(LOAD_LIMIT_MS);
  page.requested = [];
  page.outside = [];
  page.log = [];
  await context.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith(origin + '/')) {
      page.requested.push(url.slice(origin.length));
      return route.continue();
    }
    page.outside.push(url);
    return route.abort();
  });
  page.on('console', (message) => page.log.push(message.text()));
  page.on('pageerror', (error) => page.log.push('Page exception: ' + error.message));
  if (withoutWebGl2) {
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
      };
    });
  }
  page.touch = await context.newCDPSession(page);
  return page;
}

async function openToLobby(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.starbadgeTimes && starbadgeTimes.lobby > 0, null, {
    timeout: LOAD_LIMIT_MS,
  });
  return page.evaluate(() => ({ ...starbadgeTimes }));
}

const state = (page) => page.evaluate(() => Module.starbadgeState());

async function waitForState(page, predicate, argument, timeout = LOAD_LIMIT_MS) {
  await page.waitForFunction(predicate, argument, { timeout, polling: 100 });
  return state(page);
}

// Frames pass: a condition on the game's own clock rather than a sleep.
async function waitFrames(page, count) {
  const now = (await state(page)).frames;
  await waitForState(page, (until) => Module.starbadgeState().frames >= until, now + count);
}

// A UI object's centre in page (CSS) pixels.
async function centreOf(page, path) {
  return page.evaluate((objectPath) => {
    const rect = Module.starbadgeRect(objectPath);
    if (!rect) return null;
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const scale = box.width / canvas.width;
    return { x: box.left + (rect.x + rect.width / 2) * scale, y: box.top + (rect.y + rect.height / 2) * scale };
  }, path);
}

async function touches(page, type, points) {
  await page.touch.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 0, radiusX: 8, radiusY: 8, force: 1 })),
  });
}

async function tap(page, path) {
  const at = await centreOf(page, path);
  if (!check(at !== null, `${path} is on the screen`)) return false;
  await touches(page, 'touchStart', [at]);
  await waitFrames(page, 2);
  await touches(page, 'touchEnd', []);
  return true;
}

const storageSettled = (page) =>
  page.waitForFunction(() => Module.starbadgeStorageIdle() && Module.starbadgeStorage.flushes > 0, null, {
    timeout: LOAD_LIMIT_MS,
  });

function progressOf(snapshot) {
  const text = snapshot.progress && snapshot.progress.VH_PROGRESS;
  return text ? JSON.parse(text) : null;
}

// Held drags from wherever the thumb lands on the lower screen, a new direction each time, for
// PLAY_MS; panels that hold the match are tapped away as they come. Returns how far the hero got
// from `start` and how many panels were tapped.
async function playMatch(page, start, shots) {
  // Held drags from wherever the thumb lands on the lower screen, a new direction each time.
  const canvas = await page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  });
  const directions = [[0, -1], [1, 0], [0, 1], [-1, 0], [0.7, -0.7], [-0.7, 0.7]];
  let farthest = 0;
  let drag = 0;
  let shot = false;
  const began = Date.now();
  let secondFinger = 0; // panels' buttons clicked by a second finger while the thumb held the joystick
  // A tutorial panel or the level-up offer holds the match until it is tapped: here by another finger
  // while the thumb stays on the joystick.
  const secondFingerTaps = async (thumb, known) => {
    const panels = (known ?? (await state(page))).closeButtons;
    if (panels.length === 0) return;
    const at = await centreOf(page, panels[0]);
    if (!at) return;
    const clicksBefore = (await state(page)).clicks;
    const finger = { ...at, id: 2 };
    await touches(page, 'touchStart', [thumb, finger]);
    await waitFrames(page, 2);
    // The devtools protocol's touchEnd lists the fingers that lift; the thumb stays down.
    await touches(page, 'touchEnd', [finger]);
    await waitFrames(page, 5);
    if ((await state(page)).clicks > clicksBefore) ++secondFinger;
  };
  while (Date.now() - began < PLAY_MS) {
    const [dx, dy] = directions[drag % directions.length];
    const origin = {
      x: canvas.left + canvas.width * (0.35 + 0.3 * ((drag * 37) % 10) / 10),
      y: canvas.top + canvas.height * (0.7 + 0.15 * ((drag * 53) % 10) / 10),
      id: 1,
    };
    await touches(page, 'touchStart', [origin]);
    await secondFingerTaps(origin);
    const held = Date.now();
    for (let step = 1; Date.now() - held < 2500; ++step) {
      const reach = Math.min(step, 8) * 9;
      const thumb = { x: origin.x + dx * reach, y: origin.y + dy * reach + (step % 2), id: 1 };
      await touches(page, 'touchMove', [thumb]);
      await page.waitForTimeout(50); // the thumb's pace; the game samples it each frame
      const now = await state(page);
      await secondFingerTaps(thumb, now);
      if (now.hero && now.scene === 'Game') {
        farthest = Math.max(farthest, Math.hypot(now.hero[0] - start[0], now.hero[2] - start[2]));
      }
      if (!shot && shots && Date.now() - began > PLAY_MS / 2) {
        shot = true;
        await page.screenshot({ path: join(shots, 'web-match.png') });
      }
    }
    await touches(page, 'touchEnd', []);
    ++drag;
  }
  return { farthest, secondFinger };
}

async function firstVisit(origin) {
  console.log('web test: a first visit, a match, a reload');
  const page = await newPage(origin);
  const times = await openToLobby(page, origin + '/');
  figures.lobbyFirstFrameMs = Math.round(times.lobby);
  figures.firstFrameMs = Math.round(times.firstFrame);
  check((await state(page)).scene === 'Lobby', `the lobby opens (its first frame ${figures.lobbyFirstFrameMs} ms after opening)`);
  await waitFrames(page, 20);
  // Start-up's analytics check runs at a later turn of the event loop, and its line carries its argument.
  check(page.log.includes('Analytics event: app_open'), 'the start-up analytics event is logged as it is on the desktop');
  if (screenshotDir) await page.screenshot({ path: join(screenshotDir, 'web-lobby.png') });

  // Looking at the heroes is saved progress: the roster's attention mark goes.
  await tap(page, HEROES_TAB);
  const seen = await waitForState(page, () => {
    const text = Module.starbadgeState().progress.VH_PROGRESS;
    return text && JSON.parse(text).CharactersProgress.some((hero) => hero.HasBeenSeen);
  });
  check(progressOf(seen) !== null, 'touching the Heroes tab saves that the hero was seen');
  await tap(page, HOME_TAB);
  await waitFrames(page, 30); // the page slides back before Play can be pressed where it is drawn

  await tap(page, PLAY_BUTTON);
  const match = await waitForState(page, () => {
    const s = Module.starbadgeState();
    return s.scene === 'Game' && s.hero;
  });
  check(match.scene === 'Game', 'tapping Play with a touch starts a match');
  const start = match.hero;
  const startTime = match.time;

  const { farthest, secondFinger } = await playMatch(page, start, screenshotDir);
  const played = await state(page);
  check(secondFinger > 0, `a second finger pressed the buttons of panels that hold the match while the thumb held the joystick (${secondFinger})`);
  check(played.matchFrames && played.matchFrames.count > 300, `the match ran (${played.matchFrames?.count ?? 0} frames)`);
  check(played.time - startTime > PLAY_MS / 1000 / 2, `game time ran with the match (${(played.time - startTime).toFixed(1)} s)`);
  check(farthest > 3, `the hero moved under the thumb (${farthest.toFixed(1)} units from where it started at most)`);
  figures.matchFrames = played.matchFrames;

  await storageSettled(page);
  const before = progressOf(await state(page));
  await page.reload();
  await page.waitForFunction(() => window.starbadgeTimes && starbadgeTimes.lobby > 0, null, { timeout: LOAD_LIMIT_MS });
  const after = progressOf(await state(page));
  check(
    after !== null && after.CharactersProgress.some((hero) => hero.HasBeenSeen),
    'after a reload the hero is still seen (progress came back from IndexedDB)',
  );
  check(JSON.stringify(after) === JSON.stringify(before), 'after a reload the progress is the one saved before it');
  const noise = page.log.filter((line) => /could not|failed|exception|abort/i.test(line));
  check(noise.length === 0, `the page logged no failure${noise.length ? ': ' + noise.join(' | ') : ''}`);
  return page;
}

// Stored documents a browser may hold after a bug or a half-written sync.
const BAD_DOCUMENTS = [
  {
    name: 'not JSON at all',
    text: '{"VH_PROGRESS": "{\\"Coins\\": 12', // cut short
    expect: /preferences\.json: .*moved to \/data\/preferences\.json\.corrupt-\S+, starting empty/,
    keepsProgress: false,
  },
  {
    name: 'one value of the wrong kind',
    text: null, // the saved progress, with a value no key may hold
    expect: /preferences\.json: .*kept the other 1 key\(s\), original moved to \/data\/preferences\.json\.corrupt-/,
    keepsProgress: true,
  },
];

async function badDocuments(origin) {
  for (const bad of BAD_DOCUMENTS) {
    console.log(`web test: a bad stored document (${bad.name})`);
    const page = await newPage(origin);
    await openToLobby(page, origin + '/');
    await storageSettled(page);
    const saved = (await state(page)).progress;
    const text = bad.text ?? JSON.stringify({ ...saved, Volume: [1, 2] });
    await page.evaluate((contents) => {
      Module.FS.writeFile('/data/preferences.json', contents);
      Module.starbadgeFlushStorage();
    }, text);
    await storageSettled(page);
    page.log.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.starbadgeTimes && starbadgeTimes.lobby > 0, null, { timeout: LOAD_LIMIT_MS });
    check((await state(page)).scene === 'Lobby', 'the lobby still opens');
    const message = page.log.find((line) => bad.expect.test(line));
    check(message !== undefined, `the log says what happened and names the file${message ? ': ' + message : ''}`);
    await storageSettled(page);
    // Once more: what was kept aside must have reached IndexedDB too.
    await page.reload();
    await page.waitForFunction(() => window.starbadgeTimes && starbadgeTimes.lobby > 0, null, { timeout: LOAD_LIMIT_MS });
    const kept = await page.evaluate(() =>
      Module.FS.readdir('/data')
        .filter((name) => name.startsWith('preferences.json.corrupt-'))
        .map((name) => Module.FS.readFile('/data/' + name, { encoding: 'utf8' })),
    );
    check(kept.length === 1 && kept[0] === text, 'the bad document is kept aside, as it was, after another reload');
    const progress = (await state(page)).progress.VH_PROGRESS;
    check(
      bad.keepsProgress ? progress === saved.VH_PROGRESS : progress !== undefined,
      bad.keepsProgress ? 'the readable progress in it is kept' : 'the game starts afresh',
    );
    await page.context().close();
  }
}

async function withoutWebGl2(origin) {
  console.log('web test: a browser without WebGL 2');
  const page = await newPage(origin, { withoutWebGl2: true });
  await page.goto(origin + '/');
  await page.waitForSelector('#error', { state: 'visible' });
  const text = await page.textContent('#error-text');
  check(/WebGL 2/.test(text), `the page says why the game cannot run: "${text}"`);
  check(!(await page.isVisible('#loading')) && !(await page.isVisible('#canvas')), 'no loading bar or blank canvas is left');
  check(!page.requested.some((path) => /starbadge\.(js|wasm|data)/.test(path)), 'nothing of the game is downloaded');
  await page.context().close();
}

// Frame times with the drawing included (index.html?finish), at a phone's pixel ratio and at one
// pixel per CSS pixel: figures only, not checks.
async function measuredMatches(origin) {
  figures.finishedFrames = {};
  for (const ratio of [2, 1]) {
    console.log(`web test: a measured match at ${ratio}x`);
    const page = await newPage(origin, { deviceScaleFactor: ratio });
    await openToLobby(page, origin + '/?finish');
    await tap(page, PLAY_BUTTON);
    const match = await waitForState(page, () => Module.starbadgeState().scene === 'Game' && Module.starbadgeState().hero);
    await playMatch(page, match.hero, undefined);
    figures.finishedFrames[`${ratio}x`] = (await state(page)).matchFrames;
    await page.context().close();
  }
}

try {
  server = await serve(buildDir, 0);
  const origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    // Playwright turns the sandbox off by itself; it is only needed off as root.
    chromiumSandbox: process.getuid?.() !== 0,
    timeout: LOAD_LIMIT_MS,
    args: [
      '--use-gl=angle',
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-domain-reliability',
      '--disable-sync',
      '--disable-default-apps',
      '--disable-extensions',
      '--no-first-run',
      '--no-pings',
      '--disable-dev-shm-usage',
      '--disable-features=Translate,OptimizationHints,MediaRouter,DialMediaRouteProvider,AutofillServerCommunication',
      // Nothing but loopback resolves, whatever a page or the browser itself asks for.
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    ],
  });
  const first = await firstVisit(origin);
  const outside = first.outside;
  await first.context().close();
  await badDocuments(origin);
  await withoutWebGl2(origin);
  if (figuresFile) await measuredMatches(origin);
  check(outside.length === 0, `nothing was fetched from outside 127.0.0.1${outside.length ? ': ' + outside.join(' ') : ''}`);
} catch (error) {
  failures.push(String(error && error.stack ? error.stack : error));
  console.log('  FAILED: ' + String(error && error.message ? error.message : error));
} finally {
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  clearTimeout(watchdog);
}

if (figuresFile) writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
console.log('web test: figures ' + JSON.stringify(figures));
if (failures.length) {
  console.log(`web test: FAILED (${failures.length})`);
  process.exit(1);
}
console.log('web test: passed');
