// Prints the game trees of each SGF file named on the command line as @sabaki/sgf reads them: a
// line "FILE<TAB>PATH<TAB>NAME<TAB>VALUES" for each property of each node in pre-order, PATH the
// game's number and the child taken at each node from the root ("1", "1.0", "1.0.2"), VALUES the
// property's values as JSON; a file it cannot read gives "FILE<TAB>!<TAB>why".
const sgf = require('@sabaki/sgf')

for (const file of process.argv.slice(2)) {
  let roots
  try {
    roots = sgf.parseFile(file)
  } catch (e) {
    console.log(`${file}\t!\t${String(e.message).replace(/\s+/g, ' ')}`)
    continue
  }
  const stack = roots.map((root, g) => [root, String(g + 1)]).reverse()
  while (stack.length > 0) {
    const [node, path] = stack.pop()
    for (const [name, values] of Object.entries(node.data)) console.log(`${file}\t${path}\t${name}\t${JSON.stringify(values)}`)
    if (Object.keys(node.data).length === 0) console.log(`${file}\t${path}\t\t[]`)
    for (let c = node.children.length - 1; c >= 0; --c) stack.push([node.children[c], `${path}.${c}`])
  }
}
