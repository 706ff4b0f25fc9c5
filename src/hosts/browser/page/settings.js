// What every part of the page shares: the build this page is, what its address asks for (?test,
// ?lang, ?clock, ?keyboard, ?offline), the names the build gave its files, and the page's
// elements by id.

// Written in as the build names its files (page-ID.js and the like).
export var kBuild = '@ZIRKOPAN_BUILD@';
export var kVersion = '@ZIRKOPAN_VERSION@';
export var params = new URLSearchParams(location.search);
export var testing = params.has('test');

export function $(id) {
  return document.getElementById(id);
}

// A file of this build by the name the build gave it: engl.lex is engl-ID.lex.
export function builtName(name) {
  return name.replace('.', '-' + kBuild + '.');
}
