/* The web build's libsndfile reads the sound files the toolkit reads (WAV
 * and its 64-bit RF64, AIFF, FLAC, Ogg Vorbis and Opus) and no others of
 * the dozens libsndfile knows. These stand in for the other containers'
 * openers, whose objects scripts/web-deps takes out of libsndfile's archive:
 * such a file is refused as a format the toolkit does not read. Inside WAV
 * and AIFF the page reads PCM, float, u-law, A-law and the IMA and MS
 * ADPCM encodings; the telephone codecs (GSM 6.10, G.721/G.723, NMS ADPCM)
 * and DWVW are refused as encodings it does not read. */
#include <sndfile.h>

struct sf_private_tag;
#define ABSENT(open) \
    int open(struct sf_private_tag *psf) { return SF_ERR_UNRECOGNISED_FORMAT; }
ABSENT(au_open)
ABSENT(avr_open)
ABSENT(caf_open)
ABSENT(dwd_open)
ABSENT(htk_open)
ABSENT(ircam_open)
ABSENT(mat4_open)
ABSENT(mat5_open)
ABSENT(mpc2k_open)
ABSENT(nist_open)
ABSENT(paf_open)
ABSENT(pvf_open)
ABSENT(rx2_open)
ABSENT(sd2_open)
ABSENT(sds_open)
ABSENT(svx_open)
ABSENT(txw_open)
ABSENT(voc_open)
ABSENT(w64_open)
ABSENT(wve_open)
ABSENT(xi_open)
ABSENT(raw_open)

int gsm610_init(struct sf_private_tag *psf) { return SF_ERR_UNSUPPORTED_ENCODING; }
int g72x_init(struct sf_private_tag *psf) { return SF_ERR_UNSUPPORTED_ENCODING; }
int nms_adpcm_init(struct sf_private_tag *psf) { return SF_ERR_UNSUPPORTED_ENCODING; }
int dwvw_init(struct sf_private_tag *psf, int bitwidth) { return SF_ERR_UNSUPPORTED_ENCODING; }
