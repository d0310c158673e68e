# Shapes one spoken file the way an adult talks to a small child, by
# overlap-add resynthesis: the pitch raised to a new median and its swings
# widened around it; for praise, a contour that climbs to a peak and falls
# away; and the end of the phrase drawn out, the start left at its pace.
#   praat --run tools/voice-shape.praat IN OUT MEDIAN WIDEN PRAISE END_FROM END_STRETCH BOOST CLEAR HOLD LIFT
# MEDIAN: the new median pitch in Hz; WIDEN: the power the pitch's ratio to
# its median is raised to (1 keeps the swings, 2 doubles them in semitones);
# PRAISE: the height in semitones of the climb (0: no contour); END_FROM:
# where the drawing out begins, as a fraction of the voice's length;
# END_STRETCH: how much slower the very end is; BOOST: dB by which a soft
# first consonant is raised, fading to nothing over its first 80 ms (clear
# speech to a child makes consonants stronger beside the vowels); CLEAR: dB
# by which the band of 1.2-3.4 kHz of the consonants before the first vowel
# is raised (an "s" or an "f" is mostly above 4 kHz, which a telephone or a
# small speaker drops: what is left of it there is made louder); HOLD: how
# much longer those consonants are held (a teacher's careful "s-six");
# LIFT: how far under the rest of the voice, in dB, the consonants before the
# first vowel are brought up to (0: left as said).
form Shape
  sentence in
  sentence out
  real median 230
  real widen 1.6
  real praise 0
  real end_from 0.5
  real end_stretch 1.5
  real boost 0
  real clear 0
  real hold 1
  real lift 0
endform
# Overlap-add places the pulses of voiceless stretches at random: seeded,
# the same file comes out every time.
random_initializeWithSeedUnsafelyButPredictably (1977)
sound = Read from file: in$
start = Get start time
end = Get end time
pitch = To Pitch: 0.01, 75, 600
old = Get quantile: 0, 0, 0.5, "Hertz"
first = Get time from frame number: 1
voiced_from = end
voiced_to = start
frames = Get number of frames
for f to frames
  hz = Get value in frame: f, "Hertz"
  if hz <> undefined
    t = Get time from frame number: f
    if t < voiced_from
      voiced_from = t
    endif
    voiced_to = t
  endif
endfor
selectObject: sound
manipulation = To Manipulation: 0.01, 75, 600
tier = Extract pitch tier
Formula: "median * (self / old) ^ widen"
if praise > 0
  # Up from a little below the median to the peak two thirds of the way
  # through the voiced part, then down below where it began.
  peak = voiced_from + 0.62 * (voiced_to - voiced_from)
  Formula: "median * (self / median) ^ 0.25 * 2 ^ ((if x < peak then -0.3 * praise + 1.0 * praise * (x - voiced_from) / (peak - voiced_from) else 0.7 * praise - 1.2 * praise * (x - peak) / (voiced_to - peak) fi) / 12)"
endif
selectObject: manipulation, tier
Replace pitch tier
durations = Create DurationTier: "durations", start, end
stretch_from = start + end_from * (end - start)
onset = voiced_from + 0.01
if hold > 1 and voiced_from > start + 0.03
  Add point: start, hold
  Add point: voiced_from - 0.005, hold
  Add point: voiced_from + 0.015, 1
  onset = start + (voiced_from - start) * hold + 0.01
  if stretch_from < voiced_from + 0.02
    stretch_from = voiced_from + 0.02
  endif
else
  Add point: start, 1
endif
Add point: stretch_from, 1
Add point: end, end_stretch
selectObject: manipulation, durations
Replace duration tier
selectObject: manipulation
result = Get resynthesis (overlap-add)
if boost > 0
  head = Get start time
  Formula: "self * (if x < head + 0.08 then 10 ^ (boost * (1 - (x - head) / 0.08) / 20) else 1 fi)"
endif
if lift > 0
  # The soft sounds before the first loud one (a vowel, or an "s" as loud
  # as one) brought up to LIFT dB under the rest of the voice (its mean
  # square; no more than 20 dB up), evenly, so that none of a soft "f" or
  # "th" is lost below where a listener, or a trimming, hears the voice
  # begin; back to as said over 20 ms into the loud sound.
  head = Get start time
  intensity = To Intensity: 100, 0.01, "no"
  top = Get maximum: 0, 0, "Parabolic"
  f = 1
  frames = Get number of frames
  repeat
    db = Get value in frame: f
    f = f + 1
  until (db <> undefined and db >= top - 20) or f > frames
  loud_from = Get time from frame number: f - 1
  removeObject: intensity
  selectObject: result
  onset = loud_from
  if onset > head + 0.02
    before = Get root-mean-square: head, onset - 0.01
    voice = Get root-mean-square: onset, 0
    up = 20 * log10 (voice / max (before, 1e-7)) - lift
    if up > 20
      up = 20
    endif
    if up > 0
      Formula: "self * 10 ^ ((if x < onset - 0.01 then up else if x < onset + 0.01 then up * (onset + 0.01 - x) / 0.02 else 0 fi fi) / 20)"
    endif
  endif
endif
if clear > 0
  band = Filter (pass Hann band): 1200, 3400, 100
  selectObject: result
  Formula: "self + (10 ^ (clear / 20) - 1) * object[band, col] * (if x < onset then 1 else if x < onset + 0.03 then 1 - (x - onset) / 0.03 else 0 fi fi)"
  loudest = Get absolute extremum: 0, 0, "None"
  if loudest > 0.99
    Scale peak: 0.99
  endif
endif
Save as WAV file: out$
