// Functions of the page's runtime that SDL's audio calls from its inline
// JavaScript (resuming the audio context on the player's gestures, calling
// back into the mixer). Nothing names them in a way the linker sees, so this
// library asks for them; the program calls cranklet_js_audio_links once.
mergeInto(LibraryManager.library, {
  cranklet_js_audio_links__deps: ['$autoResumeAudioContext', '$dynCall'],
  cranklet_js_audio_links: function () {},
});
