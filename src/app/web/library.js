// The page's side of the web host, linked into floemark.js.
mergeInto(LibraryManager.library, {
  // SDL's browser audio and its callbacks call into these; naming them here keeps them in
  // the script.
  floemark_page_init__deps: ["$autoResumeAudioContext", "$dynCall"],
  floemark_page_init: function () {},

  // SDL's GLES2 renderer asks whether the framebuffer is complete each time it switches to
  // a texture as its target (the camera draws into its low-resolution picture every
  // frame). In WebGL that question waits for the GPU to answer, every frame. A framebuffer
  // found complete with a texture attached stays so while that same texture is attached:
  // SDL gives each target texture its storage once, when it makes it. So the answer is
  // kept per framebuffer and texture, and only a new pairing asks the GPU.
  $floemarkTargets: { bound: null },
  $floemarkTargets__postset: "floemarkTargets.attached = new WeakMap(); floemarkTargets.complete = new WeakMap();",
  emscripten_glBindFramebuffer__deps: ["$floemarkTargets"],
  emscripten_glBindFramebuffer: function (target, framebuffer) {
    const fb = framebuffer ? GL.framebuffers[framebuffer] : null;
    GLctx.bindFramebuffer(target, fb);
    if (target === 0x8D40 /* GL_FRAMEBUFFER */) floemarkTargets.bound = fb;
  },
  emscripten_glFramebufferTexture2D__deps: ["$floemarkTargets"],
  emscripten_glFramebufferTexture2D: function (target, attachment, textarget, texture, level) {
    const tex = texture ? GL.textures[texture] : null;
    GLctx.framebufferTexture2D(target, attachment, textarget, tex, level);
    const fb = floemarkTargets.bound;
    if (fb && target === 0x8D40 && attachment === 0x8CE0 /* GL_COLOR_ATTACHMENT0 */) {
      if (tex && level === 0) floemarkTargets.attached.set(fb, tex);
      else floemarkTargets.attached.delete(fb);
    }
  },
  emscripten_glCheckFramebufferStatus__deps: ["$floemarkTargets"],
  emscripten_glCheckFramebufferStatus: function (target) {
    const t = floemarkTargets, fb = t.bound;
    const tex = fb && target === 0x8D40 ? t.attached.get(fb) : undefined;
    if (tex && t.complete.get(fb) === tex) return 0x8CD5; /* GL_FRAMEBUFFER_COMPLETE */
    const status = GLctx.checkFramebufferStatus(target);
    if (tex && status === 0x8CD5) t.complete.set(fb, tex);
    return status;
  },
});
