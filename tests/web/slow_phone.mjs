// A slow phone's first turn: the page with one of its boxes ticked and the
// CPU slowed, from "Gioca" to the first score of a game of one player, and
// the tasks that kept the page's thread from answering meanwhile. Shared by
// the page's tests and the benchmark that times those tasks.
import assert from 'node:assert/strict';
import { PATIENCE_MS, ended, lightScreenOf, openPage, waitForLightScreen } from './browser.mjs';

// Presses "Gioca" as a finger would (a press and its release apart, and
// nothing left hovering over the screen) and passes the opening as fast as
// it goes: a key for each letter of the title, then the tune, which no key
// shortens.
async function playAndLeaveOpeningAtOnce(page) {
  await page.click('#gioca', { delay: 80 });
  await page.mouse.move(0, 0);
  const prompt = (s) => s.text(17, 20, 31) === 'premere un tasto per continuare';
  for (let s = await lightScreenOf(page); !prompt(s); s = await lightScreenOf(page)) {
    await page.keyboard.press('ArrowUp');
    await page.waitForTimeout(250);
  }
  await page.keyboard.press('ArrowUp');
  await waitForLightScreen(page, 'the credits', (s) => s.text(13, 20, 29) === 'SCHIAPPE (1) o CAMPIONI (2) ?');
}

// The longest task of the renderers' main threads in a trace, in ms.
function longestTraced(trace) {
  const events = JSON.parse(trace.toString()).traceEvents;
  const main = new Set(events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain')
    .map((e) => `${e.pid}:${e.tid}`));
  const tasks = events.filter((e) => e.ph === 'X' && ['RunTask', 'ThreadControllerImpl::RunTask'].includes(e.name) && main.has(`${e.pid}:${e.tid}`));
  return Math.max(0, ...tasks.map((e) => e.dur / 1000));
}

// `box` is the id of the box ticked ("computer" or "suggerimenti"). Returns
// the durations in ms of the long tasks (50 ms or more) the browser reported,
// and with `traced` the longest task of any length, from a trace.
export async function slowPhoneToFirstScore(browser, box, { rate = 6, traced = false } = {}) {
  const context = await browser.newContext();
  const page = await openPage(context, { soundsRecorded: false });
  await page.check(`#${box}`);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  const pressed = await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const task of list.getEntries()) window.longTasks.push({ at: task.startTime, ms: task.duration });
    }).observe({ type: 'longtask' });
    return performance.now();
  });
  if (traced) await browser.startTracing(page, { categories: ['toplevel'] });
  await playAndLeaveOpeningAtOnce(page);
  await page.keyboard.type('1\r');
  await waitForLightScreen(page, 'the start screen', (s) => s.text(12, 12, 4) === 'Vuoi');
  await page.keyboard.type('x1\r');
  await waitForLightScreen(page, 'the name field', (s) => s.text(7, 3, 12) === 'GIOCATORE n.' && s.cursor?.row === 7);
  await page.keyboard.type(box === 'computer' ? 'COMPUTER\r' : 'ANNA\r');
  // The person takes the advice in every field until the throw is scored.
  // A throw drawn between two looks can leave the next field looking as the
  // last did: after a few seconds of that, Enter takes its advice too.
  const scored = (s) => /\d/.test(s.text(5, 14, 5));
  const deadline = Date.now() + PATIENCE_MS;
  for (let s = await lightScreenOf(page); !scored(s); s = await lightScreenOf(page)) {
    if (Date.now() > deadline) assert.fail(`the throw was never scored; the page shows:\n${s.textRows.join('\n')}`);
    if (box === 'suggerimenti' && [23, 24].includes(s.cursor?.row)) {
      const field = s.cursor.row;
      const left = (after) => after.cursor?.row !== field || after.text_(field) !== s.text_(field);
      await page.keyboard.press('Enter');
      for (const until = Date.now() + 5000; Date.now() < until && !left(await lightScreenOf(page));) {
        await page.waitForTimeout(50);
      }
    }
    await page.waitForTimeout(100);
  }
  const longestMs = traced ? longestTraced(await browser.stopTracing()) : null;
  const longTasks = await page.evaluate((since) => window.longTasks.filter((task) => task.at >= since)
    .map((task) => Math.round(task.ms)), pressed);
  await page.keyboard.press('End');
  await ended(page);
  assert.deepEqual(page.errors, []);
  await context.close();
  return { longTasks, longestMs };
}
