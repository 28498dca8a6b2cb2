// The web page in headless Chromium emulating a phone (390 x 844 CSS pixels, pixel ratio 3,
// touch): the first frame, a touch throw that wins the first level (screenshots while aiming,
// with the shield in flight and of the completed panel), then a reload that resumes level 2
// with the coins won, and a level opened by the address. Any error in the browser's console fails
// the run.
// Usage: node browser_test.js SITE_DIR OUT_DIR [--measure]
//   --measure also plays the busiest level and prints its frame figures.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const [site, out] = process.argv.slice(2, 4);
const measure = process.argv.includes('--measure');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';
// The throw that wins the first level: the first throw of the plan that the level checker keeps.
const firstLevelPlan = JSON.parse(fs.readFileSync(
    path.join(__dirname, '..', '..', 'content', 'solutions', 'Classic_Level_1_1.json'), 'utf8'));
const winningAngle = firstLevelPlan.inputs[0].throw;
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                hasTouch: true };

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function serve(folder) {
  folder = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const results = { passed: 0, failed: 0 };
function expect(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  results[ok ? 'passed' : 'failed'] += 1;
}

// The page's hooks (tools/web/main.cpp), each one JSON text.
async function hook(page, name, ...args) {
  return page.evaluate(([name, args]) => {
    const types = args.map(() => 'number');
    return JSON.parse(Module.ccall(name, 'string', types, args));
  }, [name, args]);
}

async function waitFor(page, what, test, seconds = 20) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(50);
  }
}

async function gameReady(page) {
  return page.evaluate(() => typeof Module !== 'undefined' && Module.calledRun === true &&
                             typeof Module.ccall === 'function');
}

async function waitForLevel(page, scene) {
  await waitFor(page, 'the game', () => gameReady(page));
  return waitFor(page, `${scene} with the hero ready`, async () => {
    const state = await hook(page, 'rebound_state');
    return state.scene === scene && state.hero_ready && state;
  });
}

// A screenshot in drawing-buffer pixels and what the game says it drew, as the window's
// scripted shots are written (tests/e2e/check_screenshot.py reads both).
async function shot(page, name) {
  await page.evaluate(() => Module.ccall('rebound_freeze', null, ['number'], [1]));
  const view = await hook(page, 'rebound_view');
  await page.screenshot({ path: path.join(out, `${name}.png`) });
  fs.writeFileSync(path.join(out, `${name}.json`), JSON.stringify(view));
  await page.evaluate(() => Module.ccall('rebound_freeze', null, ['number'], [0]));
}

// Touch events straight into the page, as a phone's screen sends them.
async function touch(client, type, points) {
  await client.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

// A press, a small drag and a release at the point that aims at `angle`. With `shots`, a second
// finger goes down far to the right while aiming: the first finger keeps the aim.
async function throwAt(page, client, angle, shots) {
  const point = await hook(page, 'rebound_aim_point', angle);
  if (!point) throw new Error(`no screen point aims at ${angle} degrees`);
  const [x, y] = point;
  await touch(client, 'touchStart', [[x, y]]);
  await page.waitForTimeout(100);
  await touch(client, 'touchMove', [[x, y - 1]]);
  if (shots) {
    await touch(client, 'touchStart', [[x, y - 1], [340, 500]]);
    await page.waitForTimeout(100);
    await touch(client, 'touchMove', [[x, y - 1], [350, 450]]);
  }
  await page.waitForTimeout(300);
  if (shots) await shot(page, 'aim');
  await touch(client, 'touchEnd', []);
  if (shots) {
    // The shield leaves the hand once the throw's swing is through: shoot it well on its way.
    await waitFor(page, 'the shield in flight', async () => {
      const view = await hook(page, 'rebound_view');
      const torso = view.objects.find((o) => o.name === 'Torso');
      return torso && view.objects.some((o) => o.name === 'Shield' &&
        Math.hypot(o.screen[0] - torso.screen[0], o.screen[1] - torso.screen[1]) > view.width / 4);
    });
    await shot(page, 'flight');
  }
}

const graphics = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

// Without WebGL 2 the page says so plainly and the game does not start.
async function withoutWebGl2(url) {
  const browser = await chromium.launch({ executablePath: browserPath,
                                          args: graphics.concat('--disable-webgl2') });
  try {
    const page = await browser.newPage(phone);
    const said = [];
    page.on('console', (m) => said.push(m.text()));
    await page.goto(url);
    const message = await page.locator('#message').textContent();
    expect(await page.locator('#failure').isVisible() && /WebGL 2/.test(message),
           `without WebGL 2 the page says: "${message}"`);
    await waitFor(page, 'the script loaded', () => gameReady(page));
    await page.waitForTimeout(500);
    expect(await page.locator('#failure').isVisible() && !said.some((t) => /drawing with/.test(t)),
           'without WebGL 2 the game does not start');
  } finally {
    await browser.close();
  }
}

async function main() {
  fs.mkdirSync(out, { recursive: true });
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: browserPath, args: graphics });
  const errors = [];
  try {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    const client = await context.newCDPSession(page);

    await page.goto(url);
    const level = await waitForLevel(page, 'Classic_Level_1_1');
    expect(await page.locator('#loading').isHidden(), 'the loading cover is gone once the game runs');
    const stats = await hook(page, 'rebound_stats');
    expect(stats.frames > 0, `first frame ${stats.first_frame_ms.toFixed(0)} ms after the page's start`);
    const view = await hook(page, 'rebound_view');
    expect(view.width === 1170 && view.height === 2532,
           `the canvas fills the phone's pixels (${view.width} x ${view.height})`);

    // A phone's browser holds sound until the first touch (headless Chromium does not, so the
    // test holds it): the touch starts it.
    const sound = () => page.evaluate(() => Module.soundContexts.map((c) => c.state).join(' '));
    await page.evaluate(() => Promise.all(Module.soundContexts.map((c) => c.suspend())));
    const soundBefore = await sound();
    await throwAt(page, client, winningAngle, true);
    expect(soundBefore === 'suspended' && await sound() === 'running',
           `sound starts with the first touch (${soundBefore} before, ${await sound()} after)`);
    const won = await waitFor(page, 'the level won', async () => {
      const state = await hook(page, 'rebound_state');
      return state.enemies_left === 0 && state;
    });
    expect(true, `the touch throw at ${winningAngle} degrees won the first level`);
    const still = await page.evaluate(() => window.scrollX + window.scrollY === 0 &&
                                            window.visualViewport.scale === 1);
    expect(still, 'the touches neither scrolled nor zoomed the page');
    await page.waitForTimeout(7000);  // the completed panel's award
    await shot(page, 'completed');
    const coins = (await hook(page, 'rebound_state')).coins;
    expect(coins > level.coins, `the win brought coins (${level.coins} to ${coins})`);
    await waitFor(page, 'the save stored', () => page.evaluate(() => Module.dataPersisted()));

    await page.reload();
    const resumed = await waitForLevel(page, 'Classic_Level_1_2');
    expect(resumed.coins === coins, `after a reload level 2 resumes with ${resumed.coins} coins`);

    // The address opens a level as its level-select button does: numbered as itself.
    await page.goto(`${url}?scene=Classic_Level_1_3`);
    const opened = await waitForLevel(page, 'Classic_Level_1_3');
    expect(opened.level_title === 'LEVEL 03',
           `?scene=Classic_Level_1_3 shows its own number (${opened.level_title})`);

    // Hidden, the page runs no frames; back in view it goes on.
    const frames = async () => (await hook(page, 'rebound_stats')).frames;
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      Object.defineProperty(document, 'visibilityState',
                            { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const hiddenAt = await frames();
    await page.waitForTimeout(500);
    expect(await frames() === hiddenAt, 'no frame runs while the page is hidden');
    await setHidden(false);
    await waitFor(page, 'frames back in view', async () => (await frames()) > hiddenAt + 5);
    expect((await hook(page, 'rebound_state')).paused,
           'frames go on once the page shows again, with the level paused');

    // Turned to landscape, the screen follows.
    await page.setViewportSize({ width: 844, height: 390 });
    const turned = await waitFor(page, 'the turned screen', async () => {
      const view = await hook(page, 'rebound_view');
      return view.width === 2532 && view.height === 1170 && view;
    });
    expect(Boolean(turned), 'a rotation reaches the screen (2532 x 1170)');
    await page.setViewportSize(phone.viewport);

    if (measure) {
      // The busiest level: four bombs, two panes, a crate and three enemies.
      await page.goto(`${url}?scene=Classic_Level_5_8`);
      await waitForLevel(page, 'Classic_Level_5_8');
      await throwAt(page, client, -49, false);
      await page.waitForTimeout(8000);
      const busiest = await hook(page, 'rebound_stats');
      console.log(`busiest level: ${JSON.stringify(busiest)}`);
    }
    await context.close();
    await withoutWebGl2(url);
  } finally {
    await browser.close();
    server.close();
  }
  expect(errors.length === 0, `no errors in the browser's console${errors.length ? ': ' + errors.join(' | ') : ''}`);
  console.log(`browser: ${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed ? 1 : 0);
}

main().catch((error) => {
  console.log(`FAIL ${error.message}`);
  console.log(`browser: ${results.passed} passed, ${results.failed + 1} failed`);
  process.exit(1);
});
