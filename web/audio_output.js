// The page's sound output, on the browser's audio thread: plays the blocks
// of samples the program's mixer sends (interleaved stereo, 16 bits), and
// asks for more while fewer than a few blocks are left. Nothing queued is
// silence; the page suspends the whole output once the mixer has nothing to
// play, so an idle page costs no audio callbacks at all.
"use strict";

const LOW_FRAMES = 2048;   // about 43 ms at 48 kHz: two of the mixer's blocks

class VoxameloOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;    // in samples, into blocks[0]
    this.queued = 0;    // frames
    this.asked = false;
    this.played = 0;    // frames of the mixer's samples played, for the page's figures
    this.port.onmessage = (e) => {
      const m = e.data;
      if (m.samples || m.silence) {
        // Silence is played as such until the page suspends the output.
        const block = m.samples || new Int16Array(2 * m.silence);
        block.heard = !!m.samples;
        this.blocks.push(block);
        this.queued += block.length / 2;
        this.asked = false;
      } else if (m.flush) {
        this.blocks = [];
        this.offset = 0;
        this.queued = 0;
        this.asked = false;
      }
    };
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    let i = 0;
    while (i < left.length && this.blocks.length) {
      const block = this.blocks[0];
      const from = i;
      while (i < left.length && this.offset < block.length) {
        left[i] = block[this.offset] / 32768;
        right[i] = block[this.offset + 1] / 32768;
        this.offset += 2;
        ++i;
      }
      if (block.heard) this.played += i - from;
      if (this.offset >= block.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    this.queued = Math.max(0, this.queued - i);
    for (; i < left.length; ++i) left[i] = right[i] = 0;
    if (this.queued < LOW_FRAMES && !this.asked) {
      this.asked = true;
      this.port.postMessage({ queued: this.queued, played: this.played });
    }
    return true;
  }
}

registerProcessor("voxamelo-output", VoxameloOutput);
