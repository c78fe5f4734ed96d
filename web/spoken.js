// What the game's screens say in words, for a screen reader: each row as
// text without the drawing (boxes, shades, the picture of the Enter key), the
// score sheet read as categories and points and the dice as their faces; and,
// after each wait, what happened since the last one: a throw, a score, the
// end of a game, the field the cursor is in.
//
// It reads the screen as the player sees it: 25 rows of 80 characters
// (rows and columns count from 1 here, as in the game) and the cursor.
'use strict';

const Spoken = (() => {
  // Boxes, shades, triangles and arrows are drawing, not text.
  const DRAWING = /[\u2190-\u21ff\u2500-\u25ff]/g;
  const ENTER_KEY = /PREMERE ◄─┘/g;

  function words(text) {
    return text.replace(ENTER_KEY, 'Premere Invio').replace(DRAWING, ' ').replace(/\s+/g, ' ').trim();
  }

  // The score sheet, as the game draws it.
  const SHEET = {
    nameRow: 3,
    partialRow: 5,
    upperDifferenceRow: 12,
    totalRow: 20,
    dieNumberRow: 22,
    diceRow: 23,
    categoryRow: 24,
    playerRow: 25,
    answerColumn: 20,
    enterPromptColumn: 33,
  };
  const CATEGORIES = ['1', '2', '3', '4', '5', '6', '7 TRIS', '8 POKER', '9 FULL', '10 MINIMA',
    '11 MASSIMA', '12 D.COPPIA', '13 YATZEE'];
  const categoryRow = (category) => (category <= 6 ? category + 5 : category + 6);
  // A player's ten cells, right of the rule before them.
  const cellColumn = (player) => 11 * player + 2;
  // Three rows of five characters per face; a pip is an "A".
  const FACES = [
    ['     ', '  A  ', '     '],
    ['A    ', '     ', '    A'],
    ['A    ', '  A  ', '    A'],
    ['A   A', '     ', 'A   A'],
    ['A   A', '  A  ', 'A   A'],
    ['A   A', 'A   A', 'A   A'],
  ];
  const dieColumn = (die) => 10 * die + 22;

  // The fields of the game: where each is, how wide, and what it is called.
  // Before the sheet, each says what it asks left of it, and a colon just
  // before it tells it is there.
  const FIELDS = [
    { row: 4, column: 32, width: 1 },
    ...[1, 2, 3, 4, 5, 6].map((player) => ({ row: 2 * player + 5, column: 20, width: 10 })),
  ];
  const SHEET_FIELDS = [
    { row: SHEET.diceRow, column: SHEET.answerColumn, width: 5, label: 'Dadi da cambiare' },
    { row: SHEET.categoryRow, column: SHEET.answerColumn, width: 2, label: 'Punteggio al N.' },
    { row: SHEET.playerRow, column: SHEET.answerColumn, width: 1, label: 'Giocatore N.' },
  ];
  const FILLER = '░';
  // The colour of a suggestion nobody has edited yet (the classic light
  // grey, 7), which a player's own text (white, 15) replaces.
  const SUGGESTION_COLOR = 7;

  const text = (rows, row, column, width) => (rows[row - 1] ?? '').slice(column - 1, column - 1 + width);

  function isSheet(rows) {
    return text(rows, SHEET.dieNumberRow, 1, 14) === 'End Fine gioco' &&
      text(rows, SHEET.diceRow, 1, 18) === 'Dadi da cambiare :';
  }

  // The five faces, or null unless all five dice show one.
  function diceOn(rows) {
    const faces = [];
    for (let die = 1; die <= 5; die++) {
      const picture = [0, 1, 2].map((line) => text(rows, SHEET.diceRow + line, dieColumn(die), 5));
      const face = FACES.findIndex((lines) => lines.every((line, i) => line === picture[i]));
      if (face < 0) return null;
      faces.push(face + 1);
    }
    return faces;
  }

  const diceAreaBlank = (rows) => [0, 1, 2].every((line) =>
    !text(rows, SHEET.diceRow + line, dieColumn(1), 45).trim());

  // A field's contents as said: blanks between its characters kept, the
  // shade of its empty part left out; "vuoto" when it shows only the shade.
  function fieldText(rows, field) {
    const shown = text(rows, field.row, field.column, field.width);
    const typed = shown.replaceAll(FILLER, ' ').trim().replace(/\s+/g, ' ');
    if (typed) return typed;
    return shown.includes(FILLER) ? 'vuoto' : '';
  }

  // The rows of the turn: the dice and the answer to the dice field.
  function readTurn(rows) {
    return {
      dice: diceOn(rows),
      diceBlank: diceAreaBlank(rows),
      diceAnswer: text(rows, SHEET.diceRow, SHEET.answerColumn, 5),
    };
  }

  // Whether the field holds a suggestion: `colorAt(row, column)` gives the
  // palette colour of a cell's text, or null.
  function suggests(rows, field, colorAt) {
    const shown = text(rows, field.row, field.column, field.width);
    const first = [...shown].findIndex((c) => c !== ' ' && c !== FILLER);
    return first >= 0 && colorAt?.(field.row, field.column + first) === SUGGESTION_COLOR;
  }

  function readSheet(rows, colorAt) {
    const bars = (rows[SHEET.nameRow - 1].match(/│/g) ?? []).length;
    const players = [];
    const cell = (row, player) => text(rows, row, cellColumn(player), 10).trim();
    for (let p = 1; p < bars && p <= 6; p++) {
      players.push({
        name: cell(SHEET.nameRow, p),
        scores: CATEGORIES.map((_, c) => cell(categoryRow(c + 1), p)),
        partial: cell(SHEET.partialRow, p),
        upperDifference: cell(SHEET.upperDifferenceRow, p),
        total: cell(SHEET.totalRow, p),
      });
    }
    return {
      players,
      // The labels shown are the categories still open to whoever throws.
      open: CATEGORIES.map((_, c) => text(rows, categoryRow(c + 1), 1, 11).trim() !== ''),
      ...readTurn(rows),
      enterPrompt: text(rows, SHEET.categoryRow, SHEET.enterPromptColumn, 13) === ' PREMERE ◄─┘ ',
      suggested: SHEET_FIELDS.filter((field) => suggests(rows, field, colorAt)).map((field) => field.row),
    };
  }

  const list = (items) => (items.length < 2 ? items.join('')
    : `${items.slice(0, -1).join(', ')} e ${items[items.length - 1]}`);

  const inPoints = (value) => `${value} ${value === '1' ? 'punto' : 'punti'}`;

  // "3: 0 punti" for a lone player; "ANNA 0" where several share the row.
  function points(sheet, player, value) {
    return sheet.players.length === 1 ? inPoints(value) : `${sheet.players[player].name} ${value}`;
  }

  function categoryLine(sheet, c) {
    const scored = sheet.players.map((player, p) => (player.scores[c] ? points(sheet, p, player.scores[c]) : ''))
      .filter(Boolean);
    const open = sheet.open[c] ? ' (libera)' : '';
    return scored.length ? `${CATEGORIES[c]}${open}: ${scored.join(', ')}` : `${CATEGORIES[c]}${open}`;
  }

  function totalsLine(sheet, label, key) {
    const values = sheet.players.map((player, p) => (player[key] ? points(sheet, p, player[key]) : ''))
      .filter(Boolean);
    return values.length ? `${label}: ${values.join(', ')}` : label;
  }

  const dice = (faces) => `Dadi: ${faces.join(' ')}`;

  function sheetFieldLine(rows, sheet, field) {
    const content = fieldText(rows, field);
    const advice = sheet.suggested.includes(field.row) ? 'suggerimento ' : '';
    let line = content ? `${field.label}: ${advice}${content}` : `${field.label}:`;
    if (field.row === SHEET.playerRow && /^\d$/.test(content)) {
      const name = sheet.players[Number(content) - 1]?.name;
      if (name) line += ` (${name})`;
    }
    return line;
  }

  // What a reader walking the rows hears of the score sheet, row by row.
  function sheetRows(rows, sheet) {
    const said = rows.map(() => '');
    said[0] = `Giocatori: ${sheet.players.map((player, p) => `${p + 1} ${player.name}`).join(', ')}`;
    said[SHEET.partialRow - 1] = totalsLine(sheet, 'PARZIALE', 'partial');
    for (let c = 0; c < CATEGORIES.length; c++) said[categoryRow(c + 1) - 1] = categoryLine(sheet, c);
    said[SHEET.upperDifferenceRow - 1] = totalsLine(sheet, 'MEDIA', 'upperDifference');
    said[SHEET.totalRow - 1] = totalsLine(sheet, 'TOTALE', 'total');
    said[SHEET.dieNumberRow - 1] = 'End Fine gioco';
    for (const field of SHEET_FIELDS) said[field.row - 1] = sheetFieldLine(rows, sheet, field);
    if (sheet.dice) said[SHEET.diceRow - 1] += ` ${dice(sheet.dice)}`;
    if (sheet.enterPrompt) said[SHEET.categoryRow - 1] += ' Premere Invio';
    return said;
  }

  const fieldsOn = (rows) => (isSheet(rows) ? SHEET_FIELDS
    : FIELDS.filter((f) => text(rows, f.row, f.column - 2, 1) === ':'));

  // The row as said: a known field of `fields` after its label, the rest as
  // words.
  function rowLine(rows, row, fields) {
    const field = fields.find((f) => f.row === row);
    if (!field) return words(rows[row - 1] ?? '');
    const before = words(text(rows, row, 1, field.column - 1));
    return `${before} ${fieldText(rows, field)}`.trim();
  }

  function endOfGame(sheet) {
    const totals = sheet.players.map((player) => Number(player.total) || 0);
    const best = Math.max(...totals);
    const winners = sheet.players.filter((_, p) => totals[p] === best).map((player) => player.name);
    const each = sheet.players.map((player, p) => {
      const bonus = player.upperDifference === '+35' ? ', con il bonus' : '';
      return sheet.players.length === 1 ? `${inPoints(String(totals[p]))}${bonus}` : `${player.name} ${totals[p]}${bonus}`;
    });
    const won = winners.length === 1 ? `Vince ${winners[0]}.` : `Vincono alla pari ${list(winners)}.`;
    return `Fine della partita. Totale: ${each.join('; ')}. ${won}`;
  }

  // Follows the screens in the order the program shows them, and tells
  // after each wait what is new since the last time it told.
  class Reader {
    constructor() {
      this.reset();
    }

    reset() {
      this.told = { rows: [], sheet: null, throws: 0, faces: undefined, cursorLine: '' };
      this.throws = 0;  // every throw seen, to tell each once
      this.newTurn(false);
    }

    newTurn(cursorShown) {
      this.turn = { throwNumber: 0, rethrown: null, answer: null, cursorWasShown: cursorShown, cursorRow: 0 };
    }

    // Every frame the program writes (of it the rows TURN_ROWS are enough),
    // with its cursor and whether it rang the bell: a throw is only seen on
    // the way. The dice field left holding
    // dice numbers, then a field opened without a beep, is a throw again,
    // whether or not the faces changed.
    observe(rows, cursor, rang) {
      const turn = this.turn;
      const cursorShown = cursor !== null;
      if (!isSheet(rows)) {
        this.newTurn(cursorShown);
        return;
      }
      const sheet = readTurn(rows);
      if (rang) turn.answer = null;
      if (turn.cursorWasShown && !cursorShown && turn.cursorRow === SHEET.diceRow &&
          /\d/.test(sheet.diceAnswer)) {
        turn.answer = sheet.diceAnswer.replace(/\D/g, '').split('');
      }
      if (sheet.diceBlank) {
        turn.throwNumber = 0;
        turn.answer = null;
      } else if (turn.throwNumber === 0 && sheet.dice) {
        this.throws += 1;
        turn.throwNumber = 1;
        turn.rethrown = null;
      }
      if (cursorShown && !turn.cursorWasShown && turn.answer) {
        this.throws += 1;
        turn.throwNumber += 1;
        turn.rethrown = turn.answer;
        turn.answer = null;
      }
      turn.cursorWasShown = cursorShown;
      turn.cursorRow = cursor?.row ?? 0;
    }

    // What to say after a wait ('' when nothing is new), and the rows;
    // `colorAt` tells a field's suggestion from a player's own text.
    announce(rows, cursor, beeped, colorAt) {
      const parts = beeped ? ['Bip.'] : [];
      // The rows as a reader walking them hears them.
      const sheet = isSheet(rows) ? readSheet(rows, colorAt) : null;
      const fields = sheet ? [] : fieldsOn(rows);
      const said = sheet ? sheetRows(rows, sheet) : rows.map((_, y) => rowLine(rows, y + 1, fields));
      let cursorLine = '';
      if (sheet) {
        parts.push(...this.sheetNews(sheet));
        if (cursor) {
          const field = SHEET_FIELDS.find((f) => f.row === cursor.row);
          cursorLine = `Riga ${cursor.row}: ${field ? sheetFieldLine(rows, sheet, field) : said[cursor.row - 1]}`;
          if (field?.row === SHEET.categoryRow) {
            const open = CATEGORIES.filter((_, c) => sheet.open[c]);
            if (open.length) cursorLine += `. Libere: ${open.join(', ')}`;
          }
        }
        this.told.sheet = sheet;
      } else {
        said.forEach((line, y) => {
          if (y + 1 !== cursor?.row && line && line !== this.told.rows[y]) parts.push(line);
        });
        if (cursor) cursorLine = `Riga ${cursor.row}: ${said[cursor.row - 1] || 'vuota'}`;
        this.told.sheet = null;
      }
      if (cursorLine && (cursorLine !== this.told.cursorLine || parts.length)) parts.push(`${cursorLine}.`);
      this.told.rows = said;
      this.told.cursorLine = cursorLine;
      return { said: parts.join(' '), rowTexts: said };
    }

    sheetNews(sheet) {
      const before = this.told.sheet;
      const news = [];
      if (!before) news.push(`Tabellone: ${list(sheet.players.map((player) => player.name))}.`);
      sheet.players.forEach((player, p) => {
        player.scores.forEach((score, c) => {
          if (!score || before?.players[p]?.scores[c]) return;
          const who = sheet.players.length === 1 ? '' : `${player.name}, `;
          news.push(`${who}${CATEGORIES[c]}: ${inPoints(score)}; parziale ${player.partial || 0}.`);
        });
      });
      // A throw, also one whose faces came out the same; and dice that
      // changed with none, as a scoring taken back puts them back.
      const { throwNumber, rethrown } = this.turn;
      const faces = sheet.dice?.join(' ');
      if (faces && (this.throws !== this.told.throws || faces !== this.told.faces)) {
        const again = throwNumber > 1 && rethrown && this.throws !== this.told.throws
          ? `Lancio ${throwNumber}, rilanciati ${list(rethrown)}. ` : '';
        news.push(`${again}${dice(sheet.dice)}.`);
      }
      this.told.throws = this.throws;
      this.told.faces = faces;
      if (sheet.enterPrompt && !before?.enterPrompt) news.push(endOfGame(sheet), 'Premere Invio.');
      return news;
    }
  }

  // The field the cursor is in, if it is in one of the game's.
  function fieldAt(rows, cursor) {
    if (!cursor) return null;
    return fieldsOn(rows).find((f) => f.row === cursor.row && cursor.column >= f.column &&
      cursor.column < f.column + f.width) ?? null;
  }

  // Where a game stands by the screen: 'sheet' while it is played and at its
  // end, 'ranking' once it is in the ranking (or was never one), null on the
  // screens in between (the review) and before.
  function gameStage(rows) {
    if (isSheet(rows)) return 'sheet';
    if (text(rows, 1, 25, 30) === ' C  L  A  S  S  I  F  I  C  A ') return 'ranking';
    return null;
  }

  return {
    fieldAt, gameStage, Reader,
    TURN_ROWS: [SHEET.dieNumberRow, SHEET.playerRow],
  };
})();
