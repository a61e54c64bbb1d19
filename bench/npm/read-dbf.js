// Reads a dBASE file with the general-purpose spreadsheet reader, every
// record and field in file order, and prints how many records it held.
"use strict";
const XLSX = require("xlsx");

const workbook = XLSX.readFile(process.argv[2]);
const sheet = workbook.Sheets[workbook.SheetNames[0]];
const rows = XLSX.utils.sheet_to_json(sheet, { header: 1 });
process.stdout.write(`${rows.length - 1}\n`);
