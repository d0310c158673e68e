# The pitch track of each sound in a list, for tools/check-voices: beside
# every listed file FILE, FILE.f0 with one line "seconds hertz" for each
# voiced 10 ms frame.
#   praat --run tools/voice-pitch.praat LIST FLOOR CEILING
form Pitch tracks
  sentence list
  real floor 75
  real ceiling 600
endform
strings = Read Strings from raw text file: list$
n = Get number of strings
for i to n
  selectObject: strings
  path$ = Get string: i
  sound = Read from file: path$
  pitch = To Pitch: 0.01, floor, ceiling
  frames = Get number of frames
  out$ = path$ + ".f0"
  writeFile: out$, ""
  for f to frames
    hz = Get value in frame: f, "Hertz"
    if hz <> undefined
      t = Get time from frame number: f
      appendFileLine: out$, fixed$(t, 3), " ", fixed$(hz, 1)
    endif
  endfor
  removeObject: sound, pitch
endfor
removeObject: strings
