// Page driver of ai_schedule_journey.sh, evaluated in the real page by
// tandor-scheduling-test-host (TANDOR_TEST_PAGE_SCRIPT). The shell puts a line
// `const JOURNEY = { email, password, sentence, drafts }` in front of it.
// It works the UI as a person would, finding fields by their labels and
// buttons by their captions, and reports through the console (the host copies
// it to standard output): "JOURNEY step …" lines, then "JOURNEY DONE" or
// "JOURNEY FAIL <reason>".
(async () => {
  const log = (message) => console.log(`JOURNEY ${message}`);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const textOf = (element) => (element.textContent || '').trim();

  // Polls until find() returns something truthy; fails after `seconds`.
  async function waitFor(what, find, seconds = 30) {
    const deadline = Date.now() + seconds * 1000;
    for (;;) {
      const found = find();
      if (found) return found;
      if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
      await sleep(100);
    }
  }

  function enabledButton(caption, root = document) {
    const button = [...root.querySelectorAll('button')].find((b) => textOf(b) === caption);
    return button !== undefined && !button.disabled ? button : null;
  }

  // Sets a React-controlled field the way typing does: the element's own
  // value setter, then an input event.
  function typeInto(field, value) {
    const prototype = field instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, 'value').set.call(field, value);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }

  try {
    const email = await waitFor('the sign-in form', () => document.getElementById('login-email'));
    typeInto(email, JOURNEY.email);
    typeInto(document.getElementById('login-password'), JOURNEY.password);
    (await waitFor('"Sign in"', () => enabledButton('Sign in'))).click();
    log('step signed in');

    (await waitFor('the Schedule link', () => document.querySelector('a[href="/schedule"]'))).click();
    (await waitFor('"AI Schedule"', () => enabledButton('AI Schedule'))).click();
    const dialog = await waitFor('the dialog', () => document.querySelector('[role="dialog"][aria-label="AI Schedule"]'));
    log('step dialog open');

    typeInto(dialog.querySelector('textarea'), JOURNEY.sentence);
    (await waitFor('"Generate"', () => enabledButton('Generate', dialog))).click();
    const caption = `Create ${JOURNEY.drafts} shifts`;
    const create = await waitFor(`"${caption}"`, () => enabledButton(caption, dialog), 60);
    log(`step cards ${JSON.stringify([...dialog.querySelectorAll('li')].map(textOf))}`);

    create.click();
    await waitFor('the dialog to close', () => !document.contains(dialog), 60);
    log('DONE');
  } catch (failure) {
    const shown = document.querySelector('[role="alert"]');
    log(`FAIL ${failure.message}${shown ? ` (shown: ${textOf(shown)})` : ''}`);
  }
})();
