# Copies Debian's DejaVu faces into the resource tree under the font file names the engine's
# built-in sizes use. Run with -DTREE=<resource tree> -DDEJAVU=<DejaVu folder>.
set(LATIN_FONTS
  "c&c.ttf=DejaVuSansCondensed-Bold.ttf"
  "PellFont8.ttf=DejaVuSans.ttf"
  "PellFont10.ttf=DejaVuSans.ttf"
  "PellFont11.ttf=DejaVuSans.ttf"
  "PellFont11Bold.ttf=DejaVuSans-Bold.ttf"
  "PellFont12Bold.ttf=DejaVuSans-Bold.ttf"
  "Pell13.ttf=DejaVuSans.ttf"
  "Pell15.ttf=DejaVuSans-Bold.ttf"
  "PellFont12.ttf=DejaVuSans.ttf")
file(MAKE_DIRECTORY "${TREE}/fonts")
foreach(pair ${LATIN_FONTS})
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 target)
  list(GET parts 1 source)
  file(COPY_FILE "${DEJAVU}/${source}" "${TREE}/fonts/${target}")
endforeach()
