#!/usr/bin/env bash
# Writes the seed corpora under fuzz/corpus/ (they are committed; run this again only to change
# them). Each seed is a small marked-up text; the harnesses put their own bytes in front of it:
#   fuzz_load_save   the text itself
#   fuzz_analysis    "T" (an even byte: the text as it is) or "M" (odd: markup tokens) and the text
#   fuzz_generation  an option byte (bit 0 as above, then scheme, angle, fraction, sorting), an
#                    indexing byte, and the text
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/corpus"
rm -rf "$out"
mkdir -p "$out/fuzz_load_save" "$out/fuzz_analysis" "$out/fuzz_generation"

S='$.---->>>> Separador <<<<----.$'
n=0
# seed NAME OPTION-BYTE INDEX-BYTE TEXT (the text with printf %b escapes)
seed() {
    local name="$1" pick="$2" index="$3" text="$4"
    n=$((n + 1))
    local file
    file="$(printf '%02d_%s' "$n" "$name")"
    printf '%b' "$text" > "$out/fuzz_load_save/$file"
    { printf 'T'; printf '%b' "$text"; } > "$out/fuzz_analysis/$file"
    { printf '%b' "$pick$index"; printf '%b' "$text"; } > "$out/fuzz_generation/$file"
}
# A seed in the markup tokens of decodeText (an odd first byte).
tokens() {
    local name="$1" pick="$2" index="$3" body="$4"
    n=$((n + 1))
    local file
    file="$(printf '%02d_%s' "$n" "$name")"
    printf '%b' "$body" > "$out/fuzz_load_save/$file"
    { printf 'M'; printf '%b' "$body"; } > "$out/fuzz_analysis/$file"
    { printf '%b' "$pick$index"; printf '%b' "$body"; } > "$out/fuzz_generation/$file"
}

# Option bytes: bit 0 markup, bits 1-2 scheme, bits 3-4 angle (D R G), bit 5 ",", bit 6 sorting.
seed worked_example '\x46' '\xff' "Apresentacao do texto\r\n$S\r\nCapitulo1:\r\nPrimeira linha\r\nSegunda linha\r\n\r\n$S\r\nCapitulo2:\r\nOutra linha\r\n"
seed two_sections_unsorted '\x06' '\x00' "$S\r\nZebra:\r\nz\r\n$S\r\nAbelha:\r\na\r\n$S\r\nmeio:\r\nm\r\n"
seed consecutive_separators '\x4e' '\x55' "$S\r\n$S\r\n$S\r\nRotulo:\r\ntexto\r\n"
seed empty_sections '\x56' '\xaa' "$S\r\nVazia:\r\n\r\n\r\n$S\r\nCheia:\r\nconteudo\r\n$S\r\nOutra:\r\n\r\n"
seed long_label '\x66' '\x01' "$S\r\nUm rotulo muito comprido com espacos e pontuacao!:\r\nlinha\r\n"
seed no_final_break '\x40' '\x00' "$S\r\nFim:\r\nsem quebra no fim"
seed cr_only '\x42' '\x0f' "antes\r$S\rRotulo:\rum\rdois\r$S\rOutro:\rtres\r"
seed lf_only '\x44' '\xf0' "antes\n$S\nRotulo:\num\ndois\n\n$S\nOutro:\ntres\n"
seed high_bytes_label '\x4a' '\x33' "$S\r\n\xc9quacao\xe7\xe3o:\r\nconte\xfado \xe9 \xbfbom?\r\n$S\r\n\xe1rvore\xff:\r\n\x80\x81\r\n"
seed decorated_separators '\x52' '\x11' "texto\r\n  -- $S --  \r\nRotulo:\r\nlinha\r\nxx${S}yy\r\nDois:\r\nmais\r\n"
seed separator_last_line '\x5c' '\x00' "texto\r\n$S\r\nRotulo:\r\nlinha\r\n$S"
seed separator_first_no_label '\x62' '\xff' "$S\r\n"
seed label_is_separator '\x64' '\x07' "$S\r\n$S\r\nRotulo:\r\nlinha\r\n"
seed no_separator '\x46' '\x00' "so texto\r\nsem separador\r\n"
seed empty_text '\x46' '\x00' ""
seed near_miss '\x48' '\x00' "\$.---->>>> separador <<<<----.\$\r\n\$.---->>>> Separador <<<<---.\$\r\n$S\r\nCerto:\r\nx\r\n"
seed blank_lines '\x4c' '\x5a' "$S\r\nBrancos:\r\n   \r\n\t\r\n \t \r\nfim\r\n\r\n\r\n"
seed label_characters '\x58' '\xc3' "$S\r\n9\x08ab_c-d.e12:\r\nlinha\r\n$S\r\nA:\r\nb\r\n$S\r\nx\r\n"
seed mixed_breaks '\x6e' '\x99' "um\r\ndois\nr\x01s\r$S\n\rRotulo:\r\n\n\rlinha\r\r\n"
seed trailing_empty_lines '\x70' '\x0c' "\r\n\r\n$S\r\nRotulo:\r\n\r\nlinha\r\n\r\n\r\n$S\r\n\r\nSemRotulo\r\n\r\n\r\n\r\n"
seed separator_twice '\x72' '\xfe' "$S$S\r\nDuplo:\r\nlinha\r\n$S . $S\r\nOutro:\r\n"
seed nul_byte '\x46' '\x00' "$S\r\nRotulo:\r\ncom\x00nulo\r\n"
# Tokens: 0 separator, 3 empty, 5 label (length, bytes), 7 content, 9 line break, : long line,
# ; separator twice, < near miss, = raw bytes, > end without a break, ? repeat.
tokens tokens_sections '\x47' '\xff' "05\x08Capitulo7\x05linha05\x04Dois7\x03abc3"
tokens tokens_long_lines '\x4b' '\x0f' ":\x00:\x02:\x03:\x80058Rotulo!?\x03"
tokens tokens_breaks '\x4f' '\x00' "9\x010\x0aRotulo:9\x027\x04texto0>"
tokens tokens_repeats_raw '\x69' '\xa5' "0?\x0433=\x06a\rb\nc\r;\x01<\x05\x00"
tokens tokens_near_and_double '\x5f' '\x3c' "<\x03\x01;\x00065\x1bUm rotulo longo demais aqui7\x02ok"
echo "$n seeds in each of $out/*"
# The composed harness takes its seeds from fuzz_generation's.
bash "$here/make_steps_corpus.sh"
