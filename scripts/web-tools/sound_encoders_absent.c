/* The web build's libsndfile reads FLAC, Ogg Vorbis and Opus but writes
 * none of them: the toolkit only reads sound files, and the encoders would
 * double the codecs' share of the page's WebAssembly. These stand in for
 * the encoder calls libsndfile makes, each failing, so that the linker
 * leaves the encoders out; opening such a file for writing fails. Linked
 * into libsndfile's own archive, ahead of the codec libraries. */
#include <FLAC/stream_encoder.h>
#include <opus/opus_multistream.h>
#include <stddef.h>
#include <vorbis/vorbisenc.h>

// OV_EIMPL is libvorbis's negative "not implemented" code, so a caller testing for nonzero or for
// a negative result sees a failure. The vorbis_info is left as it was. The signatures here have to
// match the included codec headers, or the file does not compile.
int vorbis_encode_init(vorbis_info *vi, long channels, long rate, long max_bitrate, long nominal_bitrate,
                       long min_bitrate) {
    return OV_EIMPL;
}
int vorbis_encode_setup_managed(vorbis_info *vi, long channels, long rate, long max_bitrate, long nominal_bitrate,
                                long min_bitrate) {
    return OV_EIMPL;
}
int vorbis_encode_init_vbr(vorbis_info *vi, long channels, long rate, float base_quality) { return OV_EIMPL; }
int vorbis_encode_setup_init(vorbis_info *vi) { return OV_EIMPL; }
// The argument is neither read nor filled, whatever the request number, so a caller must not use
// it as an answer.
int vorbis_encode_ctl(vorbis_info *vi, int number, void *arg) { return OV_EIMPL; }

// Failure is reported both ways the Opus interface allows: a null encoder, and a code in error,
// which a caller may pass as null.
OpusMSEncoder *opus_multistream_encoder_create(opus_int32 rate, int channels, int streams, int coupled,
                                               const unsigned char *mapping, int application, int *error) {
    if (error) *error = OPUS_UNIMPLEMENTED;
    return NULL;
}
// In the real call streams, coupled and mapping are outputs. Here they stay unwritten, so they
// hold nothing usable after the null result.
OpusMSEncoder *opus_multistream_surround_encoder_create(opus_int32 rate, int channels, int family, int *streams,
                                                        int *coupled, unsigned char *mapping, int application,
                                                        int *error) {
    if (error) *error = OPUS_UNIMPLEMENTED;
    return NULL;
}
// A real encoder returns the number of bytes written; the negative code cannot be taken for one,
// and data is untouched.
int opus_multistream_encode_float(OpusMSEncoder *encoder, const float *pcm, int frames, unsigned char *data,
                                  opus_int32 size) {
    return OPUS_UNIMPLEMENTED;
}
// Nothing to free, since neither create function above hands out an encoder.
void opus_multistream_encoder_destroy(OpusMSEncoder *encoder) {}
int opus_multistream_encoder_ctl(OpusMSEncoder *encoder, int request, ...) { return OPUS_UNIMPLEMENTED; }

// One text serves for the whole status table, so looking up any status listed there gives the same
// message.
#define NO_FLAC "the web build writes no FLAC"
// One for each FLAC__StreamEncoderInitStatus.
FLAC_API const char *const FLAC__StreamEncoderInitStatusString[] = {NO_FLAC, NO_FLAC, NO_FLAC, NO_FLAC, NO_FLAC,
                                                                    NO_FLAC, NO_FLAC, NO_FLAC, NO_FLAC, NO_FLAC,
                                                                    NO_FLAC, NO_FLAC, NO_FLAC, NO_FLAC, NO_FLAC};
// Null is how libFLAC reports a failed allocation, so a caller that checks it stops here and needs
// none of the calls below.
FLAC__StreamEncoder *FLAC__stream_encoder_new(void) { return NULL; }
void FLAC__stream_encoder_delete(FLAC__StreamEncoder *encoder) {}
// For this setter and the ones after it, 0 is FLAC's false: the value was not accepted.
FLAC__bool FLAC__stream_encoder_set_channels(FLAC__StreamEncoder *encoder, uint32_t value) { return 0; }
FLAC__bool FLAC__stream_encoder_set_bits_per_sample(FLAC__StreamEncoder *encoder, uint32_t value) { return 0; }
FLAC__bool FLAC__stream_encoder_set_sample_rate(FLAC__StreamEncoder *encoder, uint32_t value) { return 0; }
FLAC__bool FLAC__stream_encoder_set_compression_level(FLAC__StreamEncoder *encoder, uint32_t value) { return 0; }
FLAC__bool FLAC__stream_encoder_set_metadata(FLAC__StreamEncoder *encoder, FLAC__StreamMetadata **metadata,
                                             uint32_t blocks) {
    return 0;
}
// Returns a status other than OK, which is 0 in this enumeration. None of the callbacks is called,
// so nothing is written to the client's file.
FLAC__StreamEncoderInitStatus FLAC__stream_encoder_init_stream(FLAC__StreamEncoder *encoder,
                                                               FLAC__StreamEncoderWriteCallback write,
                                                               FLAC__StreamEncoderSeekCallback seek,
                                                               FLAC__StreamEncoderTellCallback tell,
                                                               FLAC__StreamEncoderMetadataCallback metadata,
                                                               void *client) {
    return FLAC__STREAM_ENCODER_INIT_STATUS_ENCODER_ERROR;
}
FLAC__bool FLAC__stream_encoder_finish(FLAC__StreamEncoder *encoder) { return 0; }
// False means the samples were not taken; the buffer is not read.
FLAC__bool FLAC__stream_encoder_process_interleaved(FLAC__StreamEncoder *encoder, const FLAC__int32 buffer[],
                                                    uint32_t samples) {
    return 0;
}
