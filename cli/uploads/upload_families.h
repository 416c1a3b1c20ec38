#pragma once
// How each family of generators takes a waveform over the wire, one file per family
// (NAME_upload.cpp), as the profile table says what each instrument is. run_upload sends the
// whole conversation for the session's profile and, on SCPI instruments, reads the error queue.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "cli/transports/scpi_conversation.h"
#include "cli/units_text.h"
#include "cli/uploads/upload_session.h"

void upload_keysight(upload_session& session);
void upload_siglent(upload_session& session);
void upload_rigol(upload_session& session);
void upload_tek(upload_session& session);
void upload_feeltech(upload_session& session);
void upload_jds(upload_session& session);

// Whether the profile has a family that uploads to it (file-only profiles have none).
bool can_upload(const instrument_profile& profile);
// Whether it speaks SCPI (every uploading profile but the serial hobby generators).
bool speaks_scpi(const instrument_profile& profile);

// The family's conversation, then (SCPI) the error queue, whose errors it returns.
std::vector<instrument_error> run_upload(upload_session& session);

// For the serial generators, whose commands beyond the upload are not known here: the slot
// to select and the loop frequency to set on the instrument.
void tell_to_select(upload_session& session, const std::string& slot);

// 16-bit codes as bytes, least significant first or last.
std::string code_bytes(std::span<const int> codes, bool little_endian);
// An integer reply ("+32700"), or a bad_reply naming the query.
long integer_reply(const std::string& reply, const std::string& query_text);
