# Run by cpack before it packs, where the build found no rsvg-convert to draw
# the PNG icons: without them the menus of an icon theme that takes no SVG
# would show the game without its die.
message(FATAL_ERROR "No package without its PNG icons: install librsvg2-bin "
                    "(scripts/setup.sh package does) and configure the build again")
