// The page's side of the web host, linked into floemark.js.
mergeInto(LibraryManager.library, {
  // SDL's browser audio and its callbacks call into these; naming them here keeps them in
  // the script.
  floemark_page_init__deps: ["$autoResumeAudioContext", "$dynCall"],
  floemark_page_init: function () {},
});
