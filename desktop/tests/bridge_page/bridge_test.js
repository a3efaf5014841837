// Drives the host's bridge from the page and reports every check through
// test|result; the host prints them and exits with the verdict at test|finish.
// Phase one runs at "/", then reloads at "/schedule" for phase two.
'use strict';

const N = window.__TANDOR_NATIVE__;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const show = (v) => (typeof v === 'string' ? v : JSON.stringify(v));

async function report(name, ok, detail) {
  await N.invoke('test|result', { name, ok: !!ok, detail: detail === undefined ? null : show(detail) });
}

async function expectOk(command, args, predicate, label) {
  const name = label || `${command} succeeds`;
  try {
    const value = await N.invoke(command, args);
    await report(name, predicate ? predicate(value) : true, value);
    return value;
  } catch (e) {
    await report(name, false, `rejected: ${show(e)}`);
    return undefined;
  }
}

async function expectFail(command, args, text, label) {
  const name = label || `${command} fails with "${text}"`;
  try {
    const value = await N.invoke(command, args);
    await report(name, false, `resolved: ${show(value)}`);
  } catch (e) {
    await report(name, e === text, e);
  }
}

const HOSTILE = [
  '"); window.__pwned = 1; ("',
  "'single' \"double\" `back` ${x}",
  'back\\slash\\\\ and \\u2028 written out',
  '</script><script>window.__pwned = 1</script>',
  'separators: \u2028 and \u2029 end',
  'controls: \n \r \t \b \f \u0000 \u001f',
  'unicode: Zoë — 日本語 🚀 \ud83d\ude00',
];

async function phaseOne() {
  await report('config carries the compiled base URL',
    window.__TANDOR_CONFIG__ && window.__TANDOR_CONFIG__.serviceBaseUrl === 'http://127.0.0.1:9/base',
    window.__TANDOR_CONFIG__);
  await report('bridge cannot be replaced by the page', (() => {
    try { window.__TANDOR_NATIVE__ = null; } catch (e) { /* strict mode throws */ }
    return window.__TANDOR_NATIVE__ === N;
  })());
  await report('notification permission granted', window.Notification && Notification.permission === 'granted',
    window.Notification ? Notification.permission : 'no Notification');

  // Files: the table's content type, no content security policy, path rules.
  const page = await fetch('/index.html');
  await report('index.html content type', page.headers.get('content-type') === 'text/html; charset=utf-8',
    page.headers.get('content-type'));
  await report('no content security policy', page.headers.get('content-security-policy') === null);
  const script = await fetch('/bridge_test.js');
  await report('script content type', script.headers.get('content-type') === 'text/javascript; charset=utf-8',
    script.headers.get('content-type'));
  const unknown = await (await fetch('/no/such/page')).text();
  await report('unknown path answers index.html', unknown.includes('data-page="bridge-test"'));

  // Allowed commands.
  const eq = (x) => (v) => JSON.stringify(v) === JSON.stringify(x);
  await expectOk('plugin:app|version', {}, eq('1.1.6'));
  await expectOk('plugin:app|name', {}, eq('Tandor Scheduling'));
  await expectOk('plugin:window|title', { label: 'main' }, eq(''));
  await expectOk('plugin:window|inner_size', { label: 'main' }, (v) => v.width === 1280 && v.height === 800,
    'window opens at 1280x800');
  for (const q of ['theme', 'scale_factor', 'outer_size', 'inner_position', 'outer_position', 'is_maximized',
    'is_minimized', 'is_fullscreen', 'is_focused', 'current_monitor', 'available_monitors', 'cursor_position']) {
    await expectOk(`plugin:window|${q}`, { label: 'main' });
  }
  await expectOk('plugin:window|is_visible', { label: 'main' }, eq(true));
  await expectOk('plugin:window|is_resizable', { label: 'main' }, eq(true));
  await expectOk('plugin:window|get_all_windows', {}, eq(['main']));
  await expectOk('plugin:window|set_focus', { label: 'main' });
  await expectOk('plugin:window|toggle_maximize', { label: 'main' });
  await expectOk('plugin:window|toggle_maximize', { label: 'main' });
  await expectFail('plugin:window|start_dragging', { label: 'main' }, 'no pointer press to drag the window from',
    'a drag needs a held pointer press');
  await expectOk('plugin:webview|get_all_webviews', {}, (v) => v.length === 1 && v[0].label === 'main');
  await expectOk('plugin:webview|webview_position', { label: 'main' }, eq({ x: 0, y: 0 }));
  await expectOk('plugin:webview|webview_size', { label: 'main' }, (v) => v.width === 1280 && v.height === 800);
  await expectOk('plugin:webview|internal_toggle_devtools', { label: 'main' }, undefined, 'dev tools open');
  await sleep(300);
  await expectOk('plugin:webview|internal_toggle_devtools', { label: 'main' }, undefined, 'dev tools close');
  await expectOk('plugin:notification|is_permission_granted', {}, eq(true));
  await expectOk('ai_available', {}, eq(true));
  await expectOk('plugin:updater|check', {}, eq(null), 'update check without a key answers null');
  await expectOk('plugin:opener|open', { path: 'https://example.com/direct' });

  // Refused: the permission set, unknown names, arguments, the open rule.
  for (const c of ['set_size', 'set_title', 'close', 'set_position', 'minimize', 'maximize', 'set_min_size']) {
    await expectFail(`plugin:window|${c}`, { label: 'main', title: 'x', width: 10, height: 10 },
      `plugin:window|${c} not allowed in window main`);
  }
  for (const c of ['set_webview_size', 'set_webview_position', 'webview_close', 'set_webview_zoom',
    'create_webview', 'clear_all_browsing_data']) {
    await expectFail(`plugin:webview|${c}`, { label: 'main' }, `plugin:webview|${c} not allowed in window main`);
  }
  await expectFail('plugin:fs|read_file', { path: '/etc/passwd' }, 'unknown command plugin:fs|read_file');
  for (const address of ['file:///etc/passwd', 'javascript:alert(1)', 'data:text/html,x', 'tel:+1']) {
    await expectFail('plugin:opener|open', { path: address }, `address not allowed to be opened: ${address}`);
  }
  await expectFail('plugin:opener|open', {}, 'invalid args for plugin:opener|open: missing path');
  await expectFail('plugin:opener|open', { path: 7 }, 'invalid args for plugin:opener|open: path must be a string');
  await expectFail('plugin:window|title', { label: 'other' }, 'invalid args for plugin:window|title: no window labelled other');
  await expectFail('parse_shift_request', { context: {} }, 'invalid args for parse_shift_request: missing text');
  await expectFail('parse_schedule_request', { text: 'x', context: [] },
    'invalid args for parse_schedule_request: context must be an object');
  await aiParseChecks();
  await expectFail('plugin:updater|download_and_install', { rid: 1 },
    'updates are disabled in this build (no update public key)');
  await expectFail('plugin:resources|close', { rid: 999 }, 'no resource with id 999');

  // Messages without the secret are dropped: no answer, nothing run.
  const before = (await N.invoke('test|bridge_stats')).refused;
  const post = (m) => window.webkit.messageHandlers.tandor.postMessage(m);
  post(JSON.stringify({ id: 900001, cmd: 'plugin:window|toggle_maximize', args: {}, secret: '0'.repeat(64) }));
  post(JSON.stringify({ id: 900002, cmd: 'plugin:window|toggle_maximize', args: {} }));
  post(JSON.stringify({ id: 900003, cmd: 'plugin:window|toggle_maximize', args: {}, secret: 12 }));
  post({ id: 900004, cmd: 'plugin:window|toggle_maximize', args: {} });
  post('not json');
  await sleep(200);
  const after = (await N.invoke('test|bridge_stats')).refused;
  await report('messages with a wrong or missing secret are refused', after - before === 5, { before, after });

  // Hostile texts through values, failure texts and event payloads.
  for (const text of HOSTILE) {
    await expectOk('test|echo', { value: { [text]: [text] } }, eq({ [text]: [text] }), `echo round-trips ${show(text)}`);
    await expectFail(text, {}, `unknown command ${text}`, `failure text round-trips ${show(text)}`);
  }
  await report('no hostile text ran as script', window.__pwned === undefined);

  // Events through the host.
  const received = [];
  const unlisten = await N.listen('bridge-test', (e) => received.push(e.payload));
  await N.emit('bridge-test', { text: HOSTILE[4] });
  await N.invoke('plugin:event|emit_to', { target: 'main', event: 'bridge-test', payload: 2 });
  await sleep(100);
  await unlisten();
  await N.emit('bridge-test', 3);
  await sleep(100);
  await report('events reach listeners until unlisten', eq([{ text: HOSTILE[4] }, 2])(received), received);
  await expectFail('plugin:event|emit', { event: "x');alert(1)//" }, "invalid args for plugin:event|emit: invalid event name x');alert(1)//");

  // Link clicks: target=_blank web links go to the opener, the page stays.
  const here = location.href;
  const click = (href, target) => {
    const a = document.createElement('a');
    a.href = href;
    if (target) a.target = target;
    a.textContent = href;
    document.body.appendChild(a);
    a.click();
    a.remove();
  };
  click('https://example.com/help', '_blank');
  click('mailto:ops@example.com', '_blank');
  click('file:///etc/passwd', '_blank');
  click('https://example.com/same-window');  // no target: the navigation policy's turn
  await sleep(500);
  const opened = await N.invoke('test|opened');
  await report('target=_blank web and mailto links open outside',
    opened.includes('https://example.com/help') && opened.includes('mailto:ops@example.com'), opened);
  await report('a followed outside link opens outside', opened.includes('https://example.com/same-window'), opened);
  await report('file: links are never opened', !opened.some((a) => a.startsWith('file:')), opened);
  await report('the page stays after link clicks', location.href === here, location.href);

  // The minimum size holds when the window is asked to shrink.
  await N.invoke('test|resize_natively', { width: 800, height: 500 });
  await sleep(500);
  await expectOk('plugin:window|inner_size', {}, (v) => v.width >= 1024 && v.height >= 600, 'minimum size 1024x600 holds');
  await N.invoke('test|resize_natively', { width: 1280, height: 800 });

  // A script cannot navigate the main frame away from the app.
  location.href = 'https://example.com/away';
  await sleep(500);
  await report('script navigation away is refused', location.href === here, location.href);
  const openedNow = await N.invoke('test|opened');
  await report('script navigation does not open outside', !openedNow.includes('https://example.com/away'), openedNow);

  // Phase two: reload at an app route.
  history.pushState({}, '', '/schedule');
  location.reload();
}

// The request parser module through the ai commands: ids go out in any UUID
// form and come back lower-case and hyphenated; a bad id never reaches it.
async function aiParseChecks() {
  const eq = (x) => (v) => JSON.stringify(v) === JSON.stringify(x);
  const context = {
    staff: [
      { id: '{0F8FAD5B-D9CB-469F-A165-70867728950E}', name: 'Jane Smith' },
      { id: 'urn:uuid:7c9e6679-7425-40de-944b-e07fc1f90ae7', name: 'Sam Lee' },
    ],
    locations: [{ id: '16FD27068BAF433B82EB8C7FADA847DA', name: 'Downtown' }],
    services: [],
  };
  const draft = (staffId, staffName, startTime, endTime, rrule) => ({
    date: null, endTime, locationId: '16fd2706-8baf-433b-82eb-8c7fada847da', notes: null, rrule,
    serviceTypeId: null, staffId, staffName, startTime,
  });
  const jane = draft('0f8fad5b-d9cb-469f-a165-70867728950e', 'Jane Smith', '09:00', '17:00',
    'FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR');
  const sam = draft('7c9e6679-7425-40de-944b-e07fc1f90ae7', 'Sam Lee', '10:00', '14:00', 'FREQ=WEEKLY;BYDAY=SA');
  const sorted = (v) => JSON.parse(JSON.stringify(v, (k, x) =>
    x && typeof x === 'object' && !Array.isArray(x) ? Object.fromEntries(Object.entries(x).sort()) : x));
  await expectOk('parse_schedule_request',
    { text: 'Jane every weekday 9–5 at Downtown, and Sam Saturdays 10–2', context },
    (v) => eq([jane, sam])(sorted(v)), 'schedule parse of the example gives two drafts with ids');
  await expectOk('parse_shift_request', { text: 'Sam Saturdays 10–2 at Downtown', context },
    (v) => eq(sam)(sorted(v)), 'shift parse gives one draft with ids');

  const before = await N.invoke('test|ai_module_calls');
  const badId = { ...context, staff: [...context.staff, { id: '42', name: 'Ann Bell' }] };
  await expectFail('parse_schedule_request', { text: 'Ann Mondays 9-5', context: badId },
    'invalid args for parse_schedule_request: context.staff[2].id must be a UUID');
  await expectFail('parse_shift_request', { text: 'Ann Mondays 9-5', context: { locations: [{ name: 'Downtown' }] } },
    'invalid args for parse_shift_request: missing context.locations[0].id');
  const after = await N.invoke('test|ai_module_calls');
  await report('bad ids fail before the module is called', before >= 2 && after === before, { before, after });
}

// Run with a signing key and a loopback manifest offering 9.9.9 whose archive
// is missing (tests/bridge_updates.sh).
async function phaseUpdates() {
  const update = await expectOk('plugin:updater|check', {}, (v) => v !== null && Number.isInteger(v.rid) &&
    v.version === '9.9.9' && v.currentVersion === '1.1.6' && v.date === '2026-12-01T00:00:00Z' &&
    v.body === HOSTILE[3] && v.rawJson.version === '9.9.9', 'check answers the offered update');
  if (!update) return;
  const events = [];
  const channel = N.callback((m) => events.push(m));
  try {
    await N.invoke('plugin:updater|download_and_install', { rid: update.rid, onEvent: channel });
    await report('install of a missing archive fails', false, 'resolved');
  } catch (e) {
    await report('install of a missing archive fails with a text', typeof e === 'string' && e.length > 0 &&
      !e.includes('disabled'), e);
  }
  await report('no Finished event for a failed install', !events.some((m) => m.event === 'Finished'), events);
  await expectFail('plugin:updater|download_and_install', { rid: update.rid + 100 },
    `no update with id ${update.rid + 100}`);
  await expectOk('plugin:resources|close', { rid: update.rid }, undefined, 'the update description is released');
  await expectFail('plugin:updater|install', { rid: update.rid }, `no update with id ${update.rid}`);
  await expectFail('plugin:resources|close', { rid: update.rid }, `no resource with id ${update.rid}`);
}

async function phaseTwo() {
  await report('reload at /schedule serves index.html', document.body.dataset.page === 'bridge-test');
  await report('the route survives the reload', location.pathname === '/schedule', location.pathname);
  await expectOk('plugin:app|version', {}, (v) => v === '1.1.6', 'bridge works after reload');
  await N.invoke('test|finish');
}

(async () => {
  try {
    if ((await N.invoke('test|setup')).updates) {
      await phaseUpdates();
      await N.invoke('test|finish');
    } else if (location.pathname === '/schedule') await phaseTwo();
    else await phaseOne();
  } catch (e) {
    await report('test page ran without exceptions', false, String(e && e.stack ? e.stack : e));
    await N.invoke('test|finish');
  }
})();
