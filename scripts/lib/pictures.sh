# shellcheck shell=bash
# Sourced by the scripts that compare screenshots: ImageMagick's view of two pictures of the same
# size. Rectangles are written as ImageMagick geometry, WxH+X+Y.

# differing PICTURE_A PICTURE_B [RECTANGLE]: how many pixels differ between the two (within the
# rectangle).
differing() {
    local area=${3:+[$3]}
    compare -metric AE "$1$area" "$2$area" null: 2>&1 | cut -d' ' -f1
}

# figure_box PICTURE BACKGROUND RECTANGLE: "W H X Y", the box of what PICTURE draws over the
# background picture within the rectangle, in the pictures' coordinates; W is 0 when nothing is.
figure_box() {
    local area=$3 box
    box=$(convert "$1" "$2" -compose difference -composite -crop "$area" +repage -threshold 0 \
        -format '%@' info: 2>/dev/null) || box=0x0+0+0
    local left=${area#*+} top=${area##*+}
    left=${left%%+*}
    local w=${box%%x*} rest=${box#*x}
    local h=${rest%%+*} x=${rest#*+}
    local y=${x#*+}
    x=${x%%+*}
    echo "$w $h $((left + x)) $((top + y))"
}

# pixels_of PICTURE COLOUR [RECTANGLE]: how many pixels of exactly that colour the picture has
# (within the rectangle); the colour as ImageMagick reads one: "#A8323F", "yellow", "rgb(0,255,0)".
pixels_of() {
    local area=${3:+[$3]}
    convert "$1$area" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}

# colour PICTURE X Y: the colour of one pixel, as ImageMagick writes it ("srgb(0,95,0)").
colour() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
