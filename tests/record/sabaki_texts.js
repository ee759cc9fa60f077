// Prints the root texts of each SGF file named on the command line as @sabaki/sgf decodes them,
// one line "FILE<TAB>NAME<TAB>VALUE" a text, line breaks and tabs inside a value as spaces and
// blanks at both ends trimmed, as the record holds its one-line texts.
const sgf = require('@sabaki/sgf')

const names = ['GN', 'EV', 'RO', 'DT', 'PC', 'PB', 'BR', 'PW', 'WR', 'RE', 'KM', 'HA', 'TM', 'SO', 'US']
for (const file of process.argv.slice(2)) {
  let roots
  try {
    roots = sgf.parseFile(file)
  } catch (e) {
    console.log(`${file}\t!\t${String(e.message).replace(/\s+/g, ' ')}`)
    continue
  }
  const data = roots.length > 0 ? roots[0].data : {}
  for (const name of names) {
    const values = data[name]
    if (!values || values.length === 0) continue
    const text = values[0].replace(/\r\n|\n\r|\r|\n|\t/g, ' ').trim()
    if (text !== '') console.log(`${file}\t${name}\t${text}`)
  }
}
