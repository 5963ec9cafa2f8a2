#!/usr/bin/env bash
# Builds the libraries the game links (zlib, libpng, FreeType, libogg, libvorbis, SDL2), and
# those of the listening module (sphinxbase, PocketSphinx), with
# emcc from their unpacked Debian sources into a prefix (include/, lib/). Each library's sources
# are compiled directly: their own build systems either need files Debian leaves out of the
# source (zlib's CMake wants win32/) or take half an hour to configure (SDL2's CMake under
# emcmake). A library already in the prefix, built from the same source folder by the same
# recipe, is kept.
# Usage: build-libs.sh SOURCES_FOLDER PREFIX
#        build-libs.sh --stale PREFIX   lists the source packages of the libraries that the
#                                       prefix lacks or has from another recipe
set -euo pipefail
if [ "$1" = --stale ]; then
  stale_only=true
  prefix=$2
else
  stale_only=false
  sources=$(cd "$1" && pwd)
  prefix=$2
  mkdir -p "$prefix/include" "$prefix/lib" "$prefix/stamps"
  prefix=$(cd "$prefix" && pwd)
  objects_root=$prefix/objects
fi
# Small code: the browser downloads it. As bitcode, so that the program's link (LTO) leaves out
# what the game never reaches, down to branches of a function that it calls with constants.
flags=(-Oz -g0 -flto)

source_of() { # the unpacked folder of a Debian source package
  local found
  found=$(find "$sources" -maxdepth 1 -type d -name "$1-*" | sort -V | tail -n 1)
  [ -n "$found" ] || { echo "web.sh: the source of $1 is not in $sources" >&2; exit 1; }
  echo "$found"
}

# Compiles the C files given after "--" with the flags before it into lib$name.a, in parallel.
archive() {
  local name=$1; shift
  local cflags=()
  while [ "$1" != -- ]; do cflags+=("$1"); shift; done
  shift
  local objects=$objects_root/$name
  rm -rf "$objects" && mkdir -p "$objects"
  printf '%s\n' "$@" | awk '{ printf "%s\t%s/%05d.o\n", $0, dir, NR }' dir="$objects" |
    tr '\n' '\0' |
    xargs -0 -P "$(nproc)" -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r src obj <<<"$1"; shift
      emcc "$@" -c "$src" -o "$obj" || { echo "web.sh: $src does not compile" >&2; exit 255; }' \
      _ {} "${flags[@]}" "${cflags[@]}"
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$objects"/*.o
  rm -rf "$objects"
}

# How a library is built: its build function and the flags, so that a changed recipe builds it
# again.
recipe_of() {
  { declare -f archive "build_$1"
    # The configuration it writes is part of it too.
    if declare -f "build_$1" | grep -q sphinx_configuration; then declare -f sphinx_configuration; fi
    echo "${flags[*]}"; } | sha256sum | cut -c1-16
}

# Runs the build function of a library unless the prefix has it from the same source and recipe.
library() {
  local name=$1 folder stamp
  if $stale_only; then
    [ "$(cut -d' ' -f2 "$prefix/stamps/$name" 2>/dev/null)" = "$(recipe_of "$name")" ] || echo "$2"
    return
  fi
  # Built by this recipe from a source no longer at hand (fetched for another library only).
  if [ "$(cut -d' ' -f2 "$prefix/stamps/$name" 2>/dev/null)" = "$(recipe_of "$name")" ] &&
    ! compgen -G "$sources/$2-*/" >/dev/null; then
    echo "web.sh: $name is built already ($(cut -d' ' -f1 "$prefix/stamps/$name"))"
    return
  fi
  folder=$(source_of "$2")
  stamp="$(basename "$folder") $(recipe_of "$name")"
  if [ "$(cat "$prefix/stamps/$name" 2>/dev/null)" = "$stamp" ]; then
    echo "web.sh: $name is built already ($(basename "$folder"))"
    return
  fi
  echo "web.sh: building $name from $(basename "$folder")"
  "build_$name" "$folder"
  echo "$stamp" >"$prefix/stamps/$name"
}

# Its tables (CRC, and the fixed Huffman codes for inflating) computed when first used rather than
# downloaded with the program: some 7 KB of incompressible data. The page runs one thread.
build_zlib() {
  archive z -DHAVE_UNISTD_H -DDYNAMIC_CRC_TABLE -DBUILDFIXED -- "$1"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$1/zlib.h" "$1/zconf.h" "$prefix/include/"
}

# Only what the game's image loader uses: sequential reading, with the transforms it asks for (to
# 8-bit RGBA); libpng's own configuration tool writes pnglibconf.h from that list. Other
# ancillary chunks (text, colour spaces, gamma) are skipped, as the loader would ignore them.
# Plain writing is in too for the unit tests, which make their images with it; the game never
# calls it, and its link leaves it out.
build_png() {
  local generated=$prefix/objects/png-config
  mkdir -p "$generated"
  cat >"$generated/cadexa.dfa" <<'OPTIONS'
everything = off
option SEQUENTIAL_READ on
option SETJMP on
option WARNINGS on
option ERROR_TEXT on
option BENIGN_ERRORS on
option BENIGN_READ_ERRORS on
option ALIGNED_MEMORY on
option POINTER_INDEXING on
option EASY_ACCESS on
option INFO_IMAGE on
option SET_USER_LIMITS on
option READ_16BIT on
option READ_tRNS on
option READ_EXPAND on
option READ_FILLER on
option READ_GRAY_TO_RGB on
option READ_STRIP_16_TO_8 on
option READ_CHECK_FOR_INVALID_INDEX on
option WRITE on
option WRITE_16BIT on
option WRITE_INTERLACING on
option WRITE_tRNS on
OPTIONS
  (cd "$generated" && make -s -f "$1/scripts/pnglibconf.mak" srcdir="$1" DFA_XTRA=cadexa.dfa \
    AWK=awk CPP="emcc -E" CPPFLAGS="-I$prefix/include" pnglibconf.h >/dev/null 2>&1) || {
    echo "web.sh: libpng's configuration tool did not write pnglibconf.h" >&2
    exit 1
  }
  archive png -I"$generated" -I"$prefix/include" -DPNG_ARM_NEON_OPT=0 -- \
    "$1"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  cp "$1/png.h" "$1/pngconf.h" "$generated/pnglibconf.h" "$prefix/include/"
  rm -rf "$generated"
}

build_ogg() {
  mkdir -p "$prefix/include/ogg"
  sed -e 's/@INCLUDE_INTTYPES_H@/1/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/1/' \
      -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
      -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
      "$1/include/ogg/config_types.h.in" >"$prefix/include/ogg/config_types.h"
  cp "$1/include/ogg/ogg.h" "$1/include/ogg/os_types.h" "$prefix/include/ogg/"
  archive ogg -I"$prefix/include" -- "$1"/src/{bitwise,framing}.c
}

# The game only decodes. The tables of the mapping and residue types name their encoders too, which
# would keep the encoder's code and its psychoacoustic tables in the program: those entries are
# left empty in copies of the two files (the decoder never reads them).
build_vorbis() {
  local common=(-I"$1/lib" -I"$1/include" -I"$prefix/include" -Wno-unused-but-set-variable)
  local decoder=$prefix/objects/vorbis-decoder
  mkdir -p "$decoder"
  sed 's/&mapping0_forward,/NULL,/' "$1/lib/mapping0.c" >"$decoder/mapping0.c"
  sed -E 's/&res[12]_(class|forward),/NULL,/' "$1/lib/res0.c" >"$decoder/res0.c"
  if [ "$(cat "$1"/lib/{mapping0,res0}.c | diff - <(cat "$decoder"/{mapping0,res0}.c) | grep -c '^> ')" -ne 5 ] ||
    grep -E '&(mapping0_forward|res[12]_(class|forward)),' "$decoder"/*.c; then
    echo "web.sh: libvorbis's tables of encoders are not in the form expected" >&2
    exit 1
  fi
  archive vorbis "${common[@]}" -- "$1"/lib/{mdct,smallft,block,envelope,window,lsp,lpc,analysis,synthesis,psy,info,floor1,floor0,registry,codebook,sharedbook,lookup,bitrate}.c \
    "$decoder"/{mapping0,res0}.c
  rm -rf "$decoder"
  archive vorbisfile "${common[@]}" -- "$1/lib/vorbisfile.c"
  mkdir -p "$prefix/include/vorbis"
  cp "$1"/include/vorbis/{codec,vorbisfile}.h "$prefix/include/vorbis/"
}

# TrueType fonts only, rendered by the smooth rasteriser.
build_freetype() {
  local config=$prefix/include/freetype-build
  mkdir -p "$config"
  # Off: what the game's TrueType fonts do not use (other containers and compressions, WOFF among
  # them, glyph names, bitmap, colour and variable fonts, the cmap formats that Unicode fonts do
  # not have), and the properties read from the environment, which a page does not have.
  local unused=(
    FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_ENVIRONMENT_PROPERTIES
    FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
    FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
    FT_CONFIG_OPTION_INCREMENTAL FT_CONFIG_OPTION_SVG TT_CONFIG_OPTION_EMBEDDED_BITMAPS
    TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES TT_CONFIG_OPTION_BDF
    TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_CMAP_FORMAT_2 TT_CONFIG_CMAP_FORMAT_8
    TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13 TT_CONFIG_CMAP_FORMAT_14
  )
  local edits=()
  for option in "${unused[@]}"; do edits+=(-e "s|^#define $option\\b|/* #define $option */|"); done
  sed "${edits[@]}" "$1/include/freetype/config/ftoption.h" >"$config/cadexa_ftoption.h"
  if grep -E "^#define ($(IFS='|'; echo "${unused[*]}"))\\b" "$config/cadexa_ftoption.h"; then
    echo "web.sh: FreeType's options file is not in the form expected" >&2
    exit 1
  fi
  printf '%s\n' 'FT_USE_MODULE( FT_Module_Class, sfnt_module_class )' \
    'FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )' \
    'FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )' >"$config/cadexa_ftmodule.h"
  archive freetype -DFT2_BUILD_LIBRARY -I"$1/include" -I"$config" -I"$prefix/include" \
    '-DFT_CONFIG_OPTIONS_H=<cadexa_ftoption.h>' '-DFT_CONFIG_MODULES_H=<cadexa_ftmodule.h>' -- \
    "$1"/src/base/{ftsystem,ftinit,ftdebug,ftbase,ftbitmap,ftsynth}.c \
    "$1"/src/{sfnt/sfnt,truetype/truetype,smooth/smooth}.c
  mkdir -p "$prefix/include/freetype2"
  cp -r "$1/include/freetype" "$1/include/ft2build.h" "$prefix/include/freetype2/"
  # Programs see the options the library was built with.
  cp "$config/cadexa_ftoption.h" "$prefix/include/freetype2/freetype/config/ftoption.h"
  cp "$config/cadexa_ftmodule.h" "$prefix/include/freetype2/freetype/config/ftmodule.h"
}

# SDL's own emscripten configuration (SDL_config.h picks it); one thread, no dynamic API. The game
# draws with GL itself and reads no joysticks or sensors: those subsystems are left out, and so are
# the software blitters between pixel formats (SDL's lean build), which only SDL's own surfaces use.
build_sdl2() {
  local s=$1/src
  local dirs=(
    "$s" "$s"/{atomic,audio,cpuinfo,events,file,haptic,joystick,libm,loadso,locale,misc,power}
    "$s"/{render,sensor,stdlib,thread,timer,video,filesystem}
    "$s"/audio/{emscripten,disk,dummy} "$s"/haptic/dummy "$s"/joystick/{emscripten,virtual}
    "$s"/loadso/dlopen "$s"/locale/emscripten "$s"/misc/emscripten "$s"/power/emscripten
    "$s"/render/{software,opengles2} "$s"/sensor/dummy "$s"/thread/generic "$s"/timer/unix
    "$s"/video/{emscripten,yuv2rgb} "$s"/filesystem/emscripten
  )
  local files=()
  shopt -s nullglob
  for d in "${dirs[@]}"; do files+=("$d"/*.c); done
  shopt -u nullglob
  archive SDL2 -I"$1/include" -Wno-deprecated-declarations -DSDL_LEAN_AND_MEAN=1 \
    -DSDL_RENDER_DISABLED=1 -DSDL_JOYSTICK_DISABLED=1 -DSDL_SENSOR_DISABLED=1 -- "${files[@]}"
  mkdir -p "$prefix/include/SDL2"
  cp "$1"/include/*.h "$prefix/include/SDL2/"
}

# A wasm32 configuration in place of the one the source ships (made on a 64-bit machine): long is
# 4 bytes. No audio devices (the page captures) and no threads.
sphinx_configuration() {
  local config=$1
  mkdir -p "$config"
  printf '%s\n' '#define HAVE_LONG_LONG 1' '#define SIZEOF_LONG 4' '#define SIZEOF_LONG_LONG 8' \
    >"$config/sphinx_config.h"
  { cat "$config/sphinx_config.h"
    printf '#define %s 1\n' HAVE_UNISTD_H HAVE_SYS_TYPES_H HAVE_SYS_STAT_H HAVE_STDINT_H \
      HAVE_INTTYPES_H HAVE_STDLIB_H HAVE_STRING_H HAVE_SNPRINTF HAVE_PERROR STDC_HEADERS
  } >"$config/config.h"
}

build_sphinxbase() {
  local config=$prefix/include/sphinxbase-build
  sphinx_configuration "$config"
  local l=$1/src/libsphinxbase
  archive sphinxbase -DHAVE_CONFIG_H -I"$config" -I"$1/include" -I"$1/include/sphinxbase" \
    -Wno-unused-but-set-variable -- \
    "$l"/fe/{fe_interface,fe_noise,fe_prespch_buf,fe_sigproc,fe_warp_affine,fe_warp,fe_warp_inverse_linear,fe_warp_piecewise_linear,fixlog,yin}.c \
    "$l"/feat/{agc,cmn,cmn_live,lda,feat}.c \
    "$l"/lm/{ngrams_raw,lm_trie,lm_trie_quant,ngram_model,ngram_model_set,ngram_model_trie,fsg_model,jsgf,jsgf_scanner,jsgf_parser}.c \
    "$l"/util/{bitarr,bitvec,bio,case,ckd_alloc,dtoa,listelem_alloc,cmd_ln,err,filename,genrand,glist,hash_table,heap,logmath,mmio,pio,matrix,priority_queue,profile,strfuncs,slamch,slapack_lite,blas_lite,f2c_lite}.c
  mkdir -p "$prefix/include/sphinxbase"
  cp "$1"/include/sphinxbase/*.h "$prefix/include/sphinxbase/"
  cp "$config/sphinx_config.h" "$prefix/include/"
  rm -rf "$config"
}

build_pocketsphinx() {
  local config=$prefix/include/pocketsphinx-build
  sphinx_configuration "$config"
  local l=$1/src/libpocketsphinx
  archive pocketsphinx -DHAVE_CONFIG_H -I"$config" -I"$1/include" -I"$prefix/include" \
    -I"$prefix/include/sphinxbase" -Wno-unused-but-set-variable -- \
    "$l"/{acmod,bin_mdef,blkarray_list,dict,dict2pid,fsg_history,fsg_lextree,fsg_search,allphone_search,kws_search,kws_detections,hmm,mdef,ms_gauden,ms_mgau,ms_senone,ngram_search,ngram_search_fwdtree,ngram_search_fwdflat,phone_loop_search,ps_alignment,ps_lattice,ps_mllr,ptm_mgau,s2_semi_mgau,state_align_search,tmat,vector,pocketsphinx}.c
  mkdir -p "$prefix/include/pocketsphinx"
  cp "$1"/include/*.h "$prefix/include/pocketsphinx/"
  rm -rf "$config"
  # The English model (Debian's pocketsphinx-en-us is made of it), as the desktop's is installed:
  # the acoustic model and the dictionary; the language models are not used.
  local model=$prefix/share/pocketsphinx/model/en-us
  rm -rf "$model" && mkdir -p "$model"
  cp -r "$1/model/en-us/en-us" "$1/model/en-us/cmudict-en-us.dict" "$model/"
}

library zlib zlib
library png libpng1.6
library freetype freetype
library ogg libogg
library vorbis libvorbis
library sdl2 libsdl2
library sphinxbase sphinxbase
library pocketsphinx pocketsphinx
