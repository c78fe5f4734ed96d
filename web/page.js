// The page around the game: the terminal emulator the program draws in, the
// "Gioca" button that starts a run (browsers allow sound only after a
// gesture, so the program waits for one), the sound, what a screen reader is
// told (web/spoken.js puts the screens into words), and the ranking files,
// kept in the browser's IndexedDB and offered for download and upload.
//
// The program itself is the WebAssembly module that follows this script; it
// reaches the page only through the methods of `page` below (see
// web/emscripten_page.cpp and web/shared_files.cpp).
'use strict';

(function () {
  // Where the program finds its ranking files: a directory of the module's
  // file system, in memory, whose files the page keeps in IndexedDB.
  const RANKING_DIRECTORY = '/classifiche';
  const RANKING_FILES = ['SCHIAPPE.YAT', 'CHAMPION.YAT'];
  const COLUMNS = 80;
  const ROWS = 25;
  const FONT = '"DejaVu Sans Mono"';

  const element = (id) => document.getElementById(id);

  // The emulator's sixteen colours are those of the text screen, by their
  // ANSI names (red first, where the text screen counts blue first); the
  // colours come from the renderer's palette (SCREEN_PALETTE, in ANSI's order).
  const ANSI_NAMES = ['black', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'white'];
  const CLASSIC_PALETTE = Object.fromEntries([...ANSI_NAMES, ...ANSI_NAMES.map((name) =>
    `bright${name[0].toUpperCase()}${name.slice(1)}`)].map((name, i) => [name, SCREEN_PALETTE[i]]));
  const ANSI_COLOURS = SCREEN_PALETTE;
  const backgroundOf = (cell) => {
    if (cell.isBgPalette()) return ANSI_COLOURS[cell.getBgColor()];
    return '#000000';
  };

  // The ranking files in IndexedDB, one record a file, as emscripten's IDBFS
  // kept them in earlier versions of the page (its database, store and
  // records), so that the tables of those visits are still there. Every tab
  // of the browser reads and writes the same records.
  const store = {
    DATABASE: RANKING_DIRECTORY,
    VERSION: 21,
    FILES: 'FILE_DATA',
    opened: null,

    database() {
      this.opened ??= new Promise((resolve, reject) => {
        const request = indexedDB.open(this.DATABASE, this.VERSION);
        request.onupgradeneeded = () => {
          const files = request.result.createObjectStore(this.FILES);
          files.createIndex('timestamp', 'timestamp', { unique: false });
        };
        request.onsuccess = () => {
          const db = request.result;
          // A page of a later version wants the database: let it have it.
          db.onversionchange = () => {
            db.close();
            this.opened = null;
          };
          resolve(db);
        };
        request.onerror = () => {
          this.opened = null;
          reject(request.error);
        };
      });
      return this.opened;
    },

    async transaction(mode, work) {
      const db = await this.database();
      // 'strict': the save is on the disk, not only in the browser's cache,
      // when it is reported done.
      const transaction = db.transaction(this.FILES, mode, { durability: 'strict' });
      const result = work(transaction.objectStore(this.FILES));
      await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onabort = () => reject(transaction.error);
      });
      return result.result;
    },

    // The bytes of a file, or null when no tab has saved it yet.
    async read(path) {
      const record = await this.transaction('readonly', (files) => files.get(path));
      return record?.contents ? new Uint8Array(record.contents) : null;
    },

    write(path, bytes) {
      const record = { timestamp: new Date(), mode: 0o100666, contents: bytes };
      return this.transaction('readwrite', (files) => files.put(record, path));
    },

    async paths() {
      return this.transaction('readonly', (files) => files.getAllKeys());
    },
  };

  // One Web Lock for each ranking file, shared by the tabs of the browser:
  // shared to read the file, alone to save it. A browser without them
  // (a page served without https) uses the files as a terminal uses a file
  // system without locks: without one.
  const lockName = (path) => `Gioco del Poker ${path}`;
  function withLock(path, mode, work) {
    if (!navigator.locks) return work();
    return navigator.locks.request(lockName(path), { mode }, work);
  }

  // Tells the other tabs that a ranking file changed, so that their links
  // offer it; their next ranking screens read it again anyway.
  const news = typeof BroadcastChannel === 'function'
    ? new BroadcastChannel('Gioco del Poker classifiche') : null;

  // The program's lock of a ranking file (web/shared_files.cpp): what fcntl
  // and fsync are told, and the kinds of lock they ask for.
  const ANSWER = { done: 0, notShared: 1, busy: 2, failed: 3, full: 4 };
  const LOCK = { read: 0, write: 1, unlock: 2 };

  // The bytes the emulator sends for a key the page may have to send itself
  // (one typed while the screen does not have the focus); null for a key it
  // sends nothing for. The cursor keys follow the emulator's mode, as its own
  // keyboard does.
  function keyBytes(term, event) {
    const cursor = (letter) => (term.modes.applicationCursorKeysMode ? '\x1bO' : '\x1b[') + letter;
    const special = {
      Enter: '\r', Tab: event.shiftKey ? '\x1b[Z' : '\t', Backspace: '\x7f', Escape: '\x1b',
      ArrowUp: cursor('A'), ArrowDown: cursor('B'), ArrowRight: cursor('C'), ArrowLeft: cursor('D'),
      Home: cursor('H'), End: cursor('F'),
      Insert: '\x1b[2~', Delete: '\x1b[3~', PageUp: '\x1b[5~', PageDown: '\x1b[6~',
    };
    if (event.altKey || event.metaKey) return null;
    if (Object.hasOwn(special, event.key)) return special[event.key];
    if ([...event.key].length !== 1) return null;
    if (!event.ctrlKey) return event.key;
    // Ctrl with a letter: its control byte (Ctrl+C, the interrupt, above all).
    const letter = event.key.toLowerCase();
    return letter >= 'a' && letter <= 'z' ? String.fromCharCode(letter.charCodeAt(0) - 96) : null;
  }

  // How long the screen must have stayed the same before a screen reader is
  // told what changed: the frames of a throw come faster.
  const ANNOUNCE_AFTER_MS = 300;

  // Below this the screen's text is hard to read on a phone.
  const READABLE_FONT = 9;

  // The bytes of a frame the emulator is given at a time, and how long a
  // task may read them.
  const WRITE_PIECE = 512;
  const READ_MS = 4;

  // How long the on-screen Fine waits for the tap that confirms it.
  const CONFIRM_END_MS = 2000;

  // The row of keys under the screen, and the two columns of them beside it,
  // with the gaps around them.
  const KEYS_UNDER_HEIGHT = 50;
  const KEYS_BESIDE_WIDTH = 2 * 56 + 2 + 6;

  // What a click or a key may be meant for instead of the game.
  const CONTROLS = 'a[href], button, input, select, textarea, label, [contenteditable]';

  const page = {
    term: null,
    running: false,
    ready: false,
    typed: [],
    unread: [],  // pieces of frames the emulator has still to read
    reading: false,
    wake: null,
    audio: null,
    sound: null,
    held: new Map(),  // path -> letting go of its Web Lock
    blinkKey: '',
    turnHint: 'unsaid',
    cursorShown: false,
    beeped: false,  // since the last announcement
    rang: false,  // since the last frame was read
    reader: new Spoken.Reader(),
    announceTimer: null,
    blinkRuns: Array.from({ length: ROWS }, () => []),  // of each row
    composing: false,
    compositionFrom: 0,  // where in the input the word being composed begins
    endAsked: null,  // the timer of a Fine waiting for its second tap
    gameAtStake: false,
    blinkDecorations: [],

    // --- called by the program ---------------------------------------------

    // The emulator is handed a frame in pieces, and reads on in a task of
    // its own once a task has read for a few milliseconds: a frame that
    // fills the screen, read and drawn in one go, would be a long task on a
    // slow phone, where it now shows in two or three frames of the browser's.
    write(bytes) {
      for (let at = 0; at < bytes.length; at += WRITE_PIECE) {
        const end = Math.min(bytes.length, at + WRITE_PIECE);
        this.unread.push({ bytes: bytes.subarray(at, end), last: end === bytes.length });
      }
      if (!this.reading) this.readOn();
    },

    readOn() {
      const began = performance.now();
      const next = () => {
        const piece = this.unread.shift();
        if (!piece) {
          this.reading = false;
          return;
        }
        this.term.write(piece.bytes, () => {
          if (piece.last) this.written();
          if (performance.now() - began < READ_MS) next();
          else setTimeout(() => this.readOn(), 0);
        });
      };
      this.reading = true;
      next();
    },

    typedLength() {
      return this.typed.length;
    },

    takeTyped(address, length) {
      HEAPU8.set(this.typed.splice(0, length), address);
    },

    // Resolves when a key comes or after `milliseconds` (none when negative).
    // Nothing runs meanwhile: an idle tab costs nothing.
    waitForTyping(milliseconds) {
      if (this.typed.length) return Promise.resolve();
      return new Promise((resolve) => {
        let timer = null;
        this.wake = () => {
          if (timer !== null) clearTimeout(timer);
          this.wake = null;
          resolve();
        };
        if (milliseconds >= 0) timer = setTimeout(this.wake, milliseconds);
      });
    },

    // --- what a screen reader is told ---------------------------------------

    // The screen as the player sees it: 25 rows of 80 characters (only
    // those asked for, the others blank), and the cursor (rows and columns
    // from 1) when a field shows it.
    screenNow(from = 1, to = ROWS) {
      const buffer = this.term.buffer.active;
      const rows = Array.from({ length: ROWS }, (_, y) => (y + 1 < from || y + 1 > to ? ''
        : buffer.getLine(buffer.baseY + y)?.translateToString(false) ?? ''));
      const cursor = this.cursorShown ? { row: buffer.cursorY + 1, column: buffer.cursorX + 1 } : null;
      return { rows, cursor };
    },

    // The palette colour of the text of the cell at `row`, `column` (from 1),
    // or null where it has none of the sixteen.
    colorAt(row, column) {
      const buffer = this.term.buffer.active;
      const cell = buffer.getLine(buffer.baseY + row - 1)?.getCell(column - 1);
      return cell?.isFgPalette() ? cell.getFgColor() : null;
    },

    // Every frame is read as it comes for what happens on the way (a throw
    // of dice that show the same faces), in the rows of the turn; the rows a
    // reader walks and the announcement wait until the screen rests.
    written() {
      if (!this.running) return;
      const { rows, cursor } = this.screenNow(...Spoken.TURN_ROWS);
      this.reader.observe(rows, cursor, this.rang);
      this.rang = false;
      clearTimeout(this.announceTimer);
      this.announceTimer = setTimeout(() => this.announce(), ANNOUNCE_AFTER_MS);
    },

    // Once the screen has rested a moment: the rows in words for a reader
    // that walks them, what is new since the last announcement (see
    // web/spoken.js), and a beep.
    announce() {
      const { rows, cursor } = this.screenNow();
      this.followGame(rows);
      const colorAt = (row, column) => this.colorAt(row, column);
      const { said, rowTexts } = this.reader.announce(rows, cursor, this.beeped, colorAt);
      this.beeped = false;
      element('righe').querySelectorAll('[role=listitem]').forEach((row, y) => {
        const line = rowTexts[y] || '\u00a0';
        if (row.textContent !== line) row.textContent = line;
      });
      if (said && this.running) this.say(said);
    },

    say(text) {
      element('annuncio').textContent = text;
    },

    // The samples are the program's own, the same a sound card would get;
    // the page only hands them to the browser's audio output.
    startSound(samples, rate) {
      this.stopSound();
      const context = this.audio;
      if (!context || samples.length === 0) return;
      const buffer = context.createBuffer(1, samples.length, rate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; i++) channel[i] = samples[i] / 32768;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      source.start();
      this.sound = { source, endsAt: context.currentTime + samples.length / rate };
      source.onended = () => {
        if (this.sound?.source === source) this.sound = null;
      };
    },

    // Until the last sample has come out of the speakers. A context the
    // browser keeps stopped plays nothing, so there is nothing to wait for.
    soundSecondsLeft() {
      const context = this.audio;
      if (!this.sound || !context || context.state !== 'running') return 0;
      const latency = (context.outputLatency || 0) + (context.baseLatency || 0);
      return Math.max(0, this.sound.endsAt + latency - context.currentTime);
    },

    stopSound() {
      if (!this.sound) return;
      const { source } = this.sound;
      this.sound = null;
      try {
        source.stop();
      } catch (notStarted) {
        // Already over.
      }
      source.disconnect();
    },

    // The program takes or lets go of the lock of a file (fcntl F_OFD_SETLK).
    // Never waits for the lock: a lock another tab holds is busy, and the
    // program tries again as it would with another run's lock. Once it holds
    // the lock, the file is what IndexedDB keeps, so that the program reads
    // the other tabs' saves.
    async lockFile(path, type) {
      if (!this.isRanking(path)) return ANSWER.notShared;
      if (type === LOCK.unlock) {
        this.letGo(path);
        return ANSWER.done;
      }
      if (this.held.has(path)) return ANSWER.busy;
      if (navigator.locks) {
        const mode = type === LOCK.read ? 'shared' : 'exclusive';
        const granted = await new Promise((resolve) => {
          navigator.locks.request(lockName(path), { mode, ifAvailable: true }, (lock) => {
            if (!lock) return resolve(false);
            return new Promise((letGo) => {
              this.held.set(path, letGo);
              resolve(true);
            });
          }).catch(() => resolve(false));
        });
        if (!granted) return ANSWER.busy;
      } else {
        this.held.set(path, () => {});
      }
      try {
        Module.FS.writeFile(path, (await store.read(path)) ?? new Uint8Array(0));
        return ANSWER.done;
      } catch (error) {
        console.error('classifica non letta', path, error);
        this.letGo(path);
        return ANSWER.failed;
      }
    },

    letGo(path) {
      const letGo = this.held.get(path);
      this.held.delete(path);
      letGo?.();
    },

    // The program syncs a file (fsync): it goes to IndexedDB, and the call
    // returns once IndexedDB has it.
    async keepFile(path) {
      if (!this.isRanking(path)) return ANSWER.notShared;
      try {
        await store.write(path, Module.FS.readFile(path));
      } catch (error) {
        console.error('classifica non salvata', path, error);
        return error?.name === 'QuotaExceededError' ? ANSWER.full : ANSWER.failed;
      }
      news?.postMessage({ changed: path });
      this.refreshDownloads();
      return ANSWER.done;
    },

    ended(status, message) {
      this.running = false;
      this.wake = null;
      this.typed = [];
      this.endConfirmed();
      clearTimeout(this.announceTimer);
      this.announce();
      // Out of a run the screen's input takes no keys, so Tab passes it by.
      this.term.textarea.tabIndex = -1;
      element('messaggio').textContent = message;
      document.body.dataset.stato = 'finito';
      document.body.dataset.uscita = String(status);
      // The program lets go of its locks on every way out; should one be
      // left, the other tabs must not wait for it.
      for (const path of [...this.held.keys()]) this.letGo(path);
      this.refreshDownloads();
      this.showIdle();
    },

    // --- the page's own work -------------------------------------------------

    // The sound may start only inside a gesture of the player's. The
    // context is made at the first touch, click or key of the page, a task
    // of its own before the one that starts the program.
    allowSound() {
      if (!this.audio) this.audio = new AudioContext();
      this.audio.resume();
    },

    start() {
      if (this.running || !this.ready) return;
      this.allowSound();
      this.running = true;
      this.typed = [];
      // The keys to the screen while the page is as it was: a focus after the
      // changes below would lay the whole page out there and then.
      this.term.textarea.tabIndex = 0;
      this.term.focus();
      element('messaggio').textContent = '';
      element('gioca').hidden = true;
      element('opzioni').hidden = true;
      for (const button of document.querySelectorAll('.carica')) button.disabled = true;
      document.body.dataset.stato = 'in gioco';
      // The emulator starts afresh as it reads on, before the program's bytes;
      // what the last run left unread is dropped.
      this.unread = [];
      this.term.write('\x1bc');
      this.reader.reset();
      this.gameAtStake = false;
      this.cursorShown = false;
      // The program starts in a task of its own, once the page's is over.
      setTimeout(() => Module.callMain(this.programArguments()), 0);
    },

    // The program's command line: the directory of the ranking files, then
    // the options the boxes beside "Gioca" ask for, as they are at the press.
    programArguments() {
      const options = [...element('opzioni').querySelectorAll('input[data-option]:checked')]
        .map((box) => box.dataset.option);
      return [RANKING_DIRECTORY, ...options];
    },

    // A game is at stake from its sheet until the ranking: before, and
    // once it is in the ranking, there is nothing to lose.
    followGame(rows) {
      const stage = Spoken.gameStage(rows);
      if (stage) this.gameAtStake = stage === 'sheet';
    },

    // Leaving or reloading the page in the middle of a game loses it: the
    // browser asks first.
    leaving(event) {
      if (!this.running) return;
      this.followGame(this.screenNow().rows);
      if (!this.gameAtStake) return;
      event.preventDefault();
      event.returnValue = '';
    },

    showIdle() {
      element('gioca').hidden = false;
      element('opzioni').hidden = false;
      // Where the page is, it stays: the button is on the screen already.
      element('gioca').focus({ preventScroll: true });
      for (const button of document.querySelectorAll('.carica')) button.disabled = false;
    },

    // Keys typed while the screen does not have the focus go to the game all
    // the same, and the focus with them; a link or a button keeps only Enter
    // and Space, which are its own, and Ctrl+V pastes into the screen.
    keyElsewhere(event) {
      if (!this.running || event.target === this.term.textarea) return;
      if (event.isComposing || event.key === 'Process' || event.key === 'Unidentified') return;
      const control = event.target.closest?.(CONTROLS);
      if (control && (event.key === 'Enter' || event.key === ' ')) return;
      if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(event.key)) return;
      this.term.focus();
      if (this.isPaste(event)) return;  // the browser pastes where the focus now is
      const bytes = keyBytes(this.term, event);
      event.preventDefault();
      if (bytes !== null) this.term.input(bytes);
    },

    // Ctrl+V and Cmd+V paste as Ctrl+Shift+V and the menu do: the browser
    // pastes into the screen and the emulator sends the text, each newline
    // as Enter.
    isPaste(event) {
      return (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'v';
    },

    // A click during a run that is not on a control gives the keys back to
    // the game; one on the page's margin does not take them away at all.
    keepFocus(event) {
      if (!this.running || event.target.closest?.(CONTROLS)) return;
      if (this.term.element.contains(event.target)) return;  // the emulator's own
      event.preventDefault();
    },

    refocus(event) {
      if (!this.running || event.target.closest?.(CONTROLS)) return;
      if (this.term.textarea !== document.activeElement) this.term.focus();
    },

    receive(data) {
      if (!this.running) return;
      for (const byte of new TextEncoder().encode(data)) this.typed.push(byte);
      if (this.wake) this.wake();
    },

    // A text pasted into a field longer than the room left in it would have
    // its last character typed over again and again: what fits goes in, and
    // the page says what was left out. A paste of several lines, an answer
    // each, goes as it is.
    paste(event) {
      if (!this.running || !this.term.element.contains(event.target)) return;
      const text = event.clipboardData?.getData('text/plain') ?? '';
      const { rows, cursor } = this.screenNow();
      const field = Spoken.fieldAt(rows, cursor);
      if (!field || /[\r\n]/.test(text)) return;
      const room = field.column + field.width - cursor.column;
      const characters = [...text];
      if (characters.length <= room) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const kept = characters.slice(0, room).join('');
      this.term.paste(kept);
      const places = field.width === 1 ? '1 carattere' : `${field.width} caratteri`;
      const sign = `Incollato solo "${kept}": il campo ha posto per ${places}.`;
      element('messaggio').textContent = sign;
      this.say(sign);
    },

    // The emulator keeps blinking cells as an attribute but draws them
    // steady, so a layer over each run of blinking cells hides the text in
    // the rhythm of the text screen.
    // Only the rows the emulator has just drawn are looked at again.
    refreshBlink(first, last) {
      const buffer = this.term.buffer.active;
      const cell = buffer.getNullCell();  // one cell, loaded again for each
      for (let y = first; y <= last; y++) {
        const runs = [];
        this.blinkRuns[y] = runs;
        const line = buffer.getLine(buffer.baseY + y);
        if (!line) continue;
        for (let x = 0; x < COLUMNS; ) {
          if (!line.getCell(x, cell)?.isBlink()) {
            x++;
            continue;
          }
          const background = backgroundOf(cell);
          let end = x + 1;
          for (; end < COLUMNS; end++) {
            if (!line.getCell(end, cell)?.isBlink() || backgroundOf(cell) !== background) break;
          }
          runs.push({ y, x, width: end - x, background });
          x = end;
        }
      }
      const runs = this.blinkRuns.flat();
      const key = JSON.stringify(runs);
      if (key === this.blinkKey) return;
      this.blinkKey = key;
      for (const decoration of this.blinkDecorations) decoration.dispose();
      this.blinkDecorations = [];
      for (const run of runs) {
        const marker = this.term.registerMarker(run.y - buffer.cursorY);
        if (!marker) continue;
        const decoration = this.term.registerDecoration({
          marker, x: run.x, width: run.width, layer: 'top',
        });
        if (!decoration) {
          marker.dispose();
          continue;
        }
        decoration.onDispose(() => marker.dispose());
        decoration.onRender((overlay) => {
          overlay.classList.add('lampeggio');
          overlay.style.backgroundColor = run.background;
        });
        this.blinkDecorations.push(decoration);
      }
    },

    rankingPath(name) {
      return RANKING_DIRECTORY + '/' + name;
    },

    isRanking(path) {
      return RANKING_FILES.some((name) => path === this.rankingPath(name));
    },

    // A link for each file some tab has saved; the bytes are read when it is
    // followed.
    async refreshDownloads() {
      let saved = [];
      try {
        saved = await store.paths();
      } catch (error) {
        console.error('classifiche non lette', error);
      }
      for (const name of RANKING_FILES) {
        const link = document.querySelector(`.classifica[data-file="${name}"] .scarica`);
        if (saved.includes(this.rankingPath(name))) link.removeAttribute('aria-disabled');
        else link.setAttribute('aria-disabled', 'true');
      }
    },

    // The file as IndexedDB has it now, read under its lock, so that a save
    // of another tab is never seen half made.
    async download(name) {
      const path = this.rankingPath(name);
      const bytes = await withLock(path, 'shared', () => store.read(path));
      if (!bytes) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 0);
    },

    async load(name, file) {
      if (this.running) return;
      const bytes = new Uint8Array(await file.arrayBuffer());
      const path = this.rankingPath(name);
      try {
        await withLock(path, 'exclusive', () => store.write(path, bytes));
      } catch (error) {
        element('messaggio').textContent = `${name} non caricato: ${error?.message ?? error}`;
        return;
      }
      news?.postMessage({ changed: path });
      await this.refreshDownloads();
      element('messaggio').textContent = `${name} caricato (${bytes.length} byte)`;
    },

    // Where the keys a phone's keyboard lacks go: none without a touch
    // screen; beside the screen in a window wider than tall, which the
    // height limits, so that the screen takes all of it; under it otherwise.
    keyLayout(width, height) {
      if (element('tasti').hidden) return 'nessuno';
      return width > height ? 'accanto' : 'sotto';
    },

    // The largest font at which the whole screen and the keys fit a window
    // of this size: in whole pixels from 10 up, as far down as needed in
    // half pixels. A tall window keeps room under the screen for the message
    // and the rankings' heading; a low one gives it, and beside the keys the
    // heading, too, is left to screen readers.
    fontFor(width, height, layout) {
      const beside = layout === 'accanto';
      const keysUnder = layout === 'sotto' ? KEYS_UNDER_HEIGHT : 0;
      const keysBeside = beside ? KEYS_BESIDE_WIDTH : 0;
      const below = beside ? 16 : height >= 600 ? 160 : this.headingHeight + 16;
      const margins = width >= 600 ? 32 : 16;
      const byWidth = (width - margins - keysBeside) / (COLUMNS * 0.61);
      const byHeight = (height - below - keysUnder) / (ROWS * 1.2);
      const size = Math.min(28, byWidth, byHeight);
      return size >= 10 ? Math.floor(size) : Math.max(4, Math.floor(size * 2) / 2);
    },

    // The emulator measures the width of each glyph the first time it draws
    // it at a size, each a layout of the page of its own: a screen of new
    // glyphs costs a slow phone a frame of tens of milliseconds. Measured
    // here, at the opening of the page and with each new size, no game
    // waits for them. (Its cache is inside the emulator, whose version
    // package-lock.json pins; should it move, only this head start is lost.)
    measureGlyphs() {
      const widths = this.term._core?._renderService?._renderer?.value?._widthCache;
      if (typeof widths?.get !== 'function') return;
      for (const glyph of SCREEN_GLYPHS) widths.get(glyph, false, false);
    },

    // Sets the layout and the font, then makes sure the screen is wholly in
    // the window, a half pixel less at a time should the estimate be short.
    fit() {
      const width = window.innerWidth;
      const height = window.innerHeight;
      const layout = this.keyLayout(width, height);
      document.body.dataset.tasti = layout;
      if (layout !== 'accanto') this.headingHeight = element('schermo').offsetTop;
      // Four keys above each other beside the screen, as tall as a finger
      // needs where the window has the room (a phone's keyboard takes it).
      const keyHeight = Math.max(28, Math.min(44, Math.floor((height - 14) / 4)));
      document.body.style.setProperty('--tasto', `${keyHeight}px`);
      let size = this.fontFor(width, height, layout);
      this.term.options.fontSize = size;
      const fits = () => {
        const box = this.term.element.querySelector('.xterm-screen').getBoundingClientRect();
        return box.left >= 0 && box.right <= document.documentElement.clientWidth &&
          (layout !== 'accanto' || box.bottom <= height);
      };
      for (let tries = 0; tries < 8 && !fits() && size > 4; tries++) {
        size -= 0.5;
        this.term.options.fontSize = size;
      }
      // Said once, and only where the phone on its other side would show
      // the screen readable.
      const small = size < READABLE_FONT;
      const turned = this.fontFor(height, width, this.keyLayout(height, width));
      const helps = turned >= READABLE_FONT;
      if (small && helps && this.turnHint === 'unsaid') this.turnHint = 'shown';
      else if (!small && this.turnHint === 'shown') this.turnHint = 'said';
      element('girare').hidden = !(this.turnHint === 'shown' && helps);
      this.measureGlyphs();
    },

    // On a touch screen, or with no keyboard but a finger, the keys a phone's
    // keyboard lacks come under the screen or beside it.
    showKeyRow() {
      if (!element('tasti').hidden) return;
      element('tasti').hidden = false;
      this.fit();
    },

    // A key of that row: the bytes the emulator sends for it, to the game.
    // The focus stays where it was, and with it the phone's own keyboard. A
    // word the phone's keyboard is still composing goes first, and the
    // composition ends: the emulator, finding its input emptied, sends
    // nothing of it again.
    pressKey(button) {
      if (!this.running) return;
      if (button.dataset.key === 'End' && !this.endConfirmed(button)) return;
      const bytes = keyBytes(this.term, { key: button.dataset.key, shiftKey: 'shift' in button.dataset });
      if (bytes === null) return;
      if (this.composing) {
        const textarea = this.term.textarea;
        const word = textarea.value.slice(this.compositionFrom);
        textarea.value = '';
        textarea.blur();
        textarea.focus();
        if (word) this.term.input(word);
      }
      this.term.input(bytes);
    },

    // The on-screen Fine, beside Backspace, ends the game only when tapped
    // again within a moment, the button saying so meanwhile. Without a
    // button: whatever it asked is over.
    endConfirmed(button) {
      const asked = this.endAsked;
      const fine = element('tasti').querySelector('[data-key="End"]');
      clearTimeout(asked);
      this.endAsked = null;
      fine.textContent = 'Fine';
      fine.removeAttribute('aria-label');
      fine.classList.remove('chiede');
      if (!button || asked !== null) return true;
      fine.textContent = 'Fine?';
      fine.setAttribute('aria-label', 'Fine: toccare ancora per finire il gioco');
      fine.classList.add('chiede');
      this.say(`Toccare ancora Fine entro ${CONFIRM_END_MS / 1000} secondi per finire il gioco.`);
      this.endAsked = setTimeout(() => this.endConfirmed(), CONFIRM_END_MS);
      return false;
    },

    async open() {
      // The emulator measures its cells from the font, so the font comes first.
      await document.fonts.load(`16px ${FONT}`, '─░◄');
      this.headingHeight = element('schermo').offsetTop;
      this.term = new Terminal({
        cols: COLUMNS,
        rows: ROWS,
        scrollback: 0,
        fontFamily: `${FONT}, monospace`,
        fontSize: this.fontFor(window.innerWidth, window.innerHeight, 'nessuno'),
        cursorBlink: false,
        cursorStyle: 'underline',
        // The page tells screen readers the game in words (#righe, #annuncio)
        // instead of the emulator's rows of glyphs; without its screen
        // reader mode the emulator also takes the text a phone's keyboard
        // commits without keys (voice, suggestions).
        screenReaderMode: false,
        // Yellow, to show on every background of the game and on the shade of
        // an empty field.
        theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#ffff55', ...CLASSIC_PALETTE },
        // Decorations, which the blinking covers are, are still proposed API
        // in this version (package-lock.json pins it).
        allowProposedApi: true,
      });
      Terminal.strings.promptLabel = 'Tastiera del gioco';
      this.term.open(element('terminale'));
      // Out of a run the screen's input takes no keys: Tab goes to "Gioca".
      this.term.textarea.tabIndex = -1;
      // Whether a field's cursor shows, and the bell, for the announcements.
      for (const [final, shown] of [['h', true], ['l', false]]) {
        this.term.parser.registerCsiHandler({ prefix: '?', final }, (params) => {
          if (params.includes(25)) this.cursorShown = shown;
          return false;  // the emulator does its own work with it too
        });
      }
      this.term.onBell(() => {
        this.beeped = true;
        this.rang = true;
      });
      this.term.onData((data) => this.receive(data));
      // The blinking follows the rows as the emulator draws them.
      this.term.onRender(({ start, end }) => this.refreshBlink(start, end));
      this.term.attachCustomKeyEventHandler((event) => !this.isPaste(event));
      // Whether the screen has the keys, shown plainly beside it.
      const hasKeys = (yes) => {
        document.body.dataset.tastiera = yes ? 'gioco' : 'altrove';
      };
      this.term.textarea.addEventListener('focus', () => hasKeys(true));
      this.term.textarea.addEventListener('blur', () => hasKeys(false));
      // A word a phone's keyboard is composing, not yet sent.
      this.term.textarea.addEventListener('compositionstart', () => {
        this.composing = true;
        this.compositionFrom = this.term.textarea.value.length;
      });
      this.term.textarea.addEventListener('compositionend', () => {
        this.composing = false;
      });
      hasKeys(document.activeElement === this.term.textarea);
      const touch = ['(pointer: coarse)', '(any-pointer: coarse)', '(hover: none)']
        .some((query) => window.matchMedia(query).matches) || navigator.maxTouchPoints > 0;
      if (touch) element('tasti').hidden = false;
      window.addEventListener('pointerdown', (event) => {
        if (event.pointerType === 'touch') this.showKeyRow();
      }, { passive: true });
      this.fit();
      window.addEventListener('resize', () => this.fit());
    },

    async runtimeReady() {
      // The files are brought from IndexedDB as the program locks them.
      Module.FS.mkdir(RANKING_DIRECTORY);
      if (news) news.onmessage = () => this.refreshDownloads();
      await this.refreshDownloads();
      this.ready = true;
      element('gioca').disabled = false;
      document.body.dataset.stato = 'pronto';
    },
  };

  element('gioca').addEventListener('click', () => page.start());
  for (const gesture of ['pointerdown', 'keydown']) {
    window.addEventListener(gesture, () => page.allowSound(), { capture: true, passive: true });
  }
  window.addEventListener('keydown', (event) => page.keyElsewhere(event), true);
  window.addEventListener('paste', (event) => page.paste(event), true);
  window.addEventListener('beforeunload', (event) => page.leaving(event));
  for (const button of element('tasti').querySelectorAll('button')) {
    // No focus for the button: the screen keeps it, and the phone its keyboard.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => page.pressKey(button));
  }
  document.addEventListener('mousedown', (event) => page.keepFocus(event));
  document.addEventListener('click', (event) => page.refocus(event));
  for (const row of document.querySelectorAll('.classifica')) {
    const name = row.dataset.file;
    const input = row.querySelector('input[type=file]');
    row.querySelector('.carica').addEventListener('click', () => input.click());
    row.querySelector('.scarica').addEventListener('click', (event) => {
      event.preventDefault();
      page.download(name);
      // Followed with the mouse during a run, the link hands the keys back
      // to the game; followed with Enter, it keeps them for another Enter.
      if (page.running && event.detail > 0) page.term.focus();
    });
    input.addEventListener('change', () => {
      if (input.files.length) page.load(name, input.files[0]);
      input.value = '';
    });
  }
  const opened = page.open();
  window.Module = {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized: () => opened.then(() => page.runtimeReady()),
  };
})();
