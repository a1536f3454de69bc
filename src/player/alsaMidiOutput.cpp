/*
 * Sends MIDI to ALSA sequencer ports and lists the ports that can receive it. Both paths start
 * with openSequencer, which silences the library's terminal messages once and checks the kernel
 * device before opening an output client. listMidiPorts walks every client and port, then closes
 * its client. AlsaMidiOutput::open keeps its client, creates its own source port, connects that
 * port to the parsed destination and prepares an encoder; send then delivers each message directly
 * over that connection.
 */
#include "player/alsaMidiOutput.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace player {

namespace {

// The ALSA library prints its errors on the terminal; ours are told by
// the messages we return.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void quietAlsaLog()
{
    // call_once installs the handler on the first open only, even when several threads open at the
    // same time.
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(quietAlsaError); });
}

bool deviceExists(const std::string& device)
{
    // The error_code overload does not throw, and any error counts as a missing device.
    std::error_code ec;
    return std::filesystem::exists(device, ec);
}

// Opens a sequencer client for output; null with the reason in `error`.
snd_seq_t* openSequencer(const std::string& device, std::string& error)
{
    quietAlsaLog();
    // The library opens the kernel device by its fixed name; its absence is
    // told first, in the words the user sees in the port list.
    if (!deviceExists(device)) {
        error = "the ALSA sequencer is not available";
        return nullptr;
    }
    snd_seq_t* seq = nullptr;
    // The client is opened for output only, then named so that other programs can see it in their
    // port lists.
    const int rc = snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0);
    if (rc < 0) {
        error = std::string("the ALSA sequencer is not available: ") + snd_strerror(rc);
        return nullptr;
    }
    snd_seq_set_client_name(seq, "Corvatune");
    return seq;
}

} // namespace

std::string MidiPort::address() const
{
    return std::to_string(client) + ":" + std::to_string(port);
}

std::string MidiPort::name() const
{
    return clientName + ": " + portName;
}

std::string MidiPort::label() const
{
    return name() + " (" + address() + ")";
}

// A port can change its numeric address between sessions. A saved label has the form label()
// builds, "name (address)", so the first port whose name starts the label is taken as the same
// port and its current address is returned. With an empty label or no match, the saved address
// stands.
std::string currentAddress(const MidiPortList& list, const std::string& address, const std::string& label)
{
    for (const MidiPort& p : list.ports)
        if (!label.empty() && label.rfind(p.name() + " (", 0) == 0)
            return p.address();
    return address;
}

MidiPortList listMidiPorts(const std::string& device)
{
    MidiPortList list;
    std::string why;
    snd_seq_t* seq = openSequencer(device, why);
    if (!seq) {
        list.message = "No MIDI ports (" + why + ")";
        return list;
    }
    list.available = true;
    const int self = snd_seq_client_id(seq);

    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // Client -1 starts the query before the first client, and each query_next call moves to the
    // next one. Port -1 does the same within each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // The system client and this client itself are never offered as destinations.
        if (id == SND_SEQ_CLIENT_SYSTEM || id == self)
            continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // open connects to a port by subscription, so the port must accept both writes and
            // write subscriptions. Ports marked as not for export are left out.
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            MidiPort p;
            p.client = id;
            p.port = snd_seq_port_info_get_port(port);
            p.clientName = snd_seq_client_info_get_name(client);
            p.portName = snd_seq_port_info_get_name(port);
            list.ports.push_back(std::move(p));
        }
    }
    // This client served only for the query; the list holds copies of the names.
    snd_seq_close(seq);
    return list;
}

std::unique_ptr<AlsaMidiOutput> AlsaMidiOutput::open(const std::string& address, std::string& error,
                                                     const std::string& device)
{
    const std::string prefix = "The MIDI port " + address + " cannot be used: ";
    std::string why;
    snd_seq_t* seq = openSequencer(device, why);
    if (!seq) {
        error = prefix + why + ".";
        return nullptr;
    }
    // Once out holds the handle, each early return below closes the client through the destructor.
    std::unique_ptr<AlsaMidiOutput> out(new AlsaMidiOutput);
    out->m_seq = seq;
    out->m_address = address;
    snd_seq_addr_t dest;
    // Parses address text, such as the "client:port" form that address() builds, into a
    // destination client and port.
    if (snd_seq_parse_address(seq, &dest, address.c_str()) < 0) {
        error = prefix + "there is no such port.";
        return nullptr;
    }
    out->m_port = snd_seq_create_simple_port(seq, "Corvatune output",
                                             SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                             SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (out->m_port < 0) {
        error = prefix + snd_strerror(out->m_port) + ".";
        return nullptr;
    }
    // Connects this program's source port to the destination, so that events sent to subscribers
    // reach it.
    if (int rc = snd_seq_connect_to(seq, out->m_port, dest.client, dest.port); rc < 0) {
        error = prefix + snd_strerror(rc) + ".";
        return nullptr;
    }
    // Channel messages are three bytes at most; system exclusive messages
    // are sent without the encoder.
    if (int rc = snd_midi_event_new(16, &out->m_encoder); rc < 0) {
        error = prefix + snd_strerror(rc) + ".";
        return nullptr;
    }
    return out;
}

AlsaMidiOutput::~AlsaMidiOutput()
{
    if (m_encoder)
        snd_midi_event_free(m_encoder);
    if (m_seq)
        snd_seq_close(m_seq);   // also removes our port and its connection
}

void AlsaMidiOutput::send(std::string_view message)
{
    // An empty message has no status byte and is ignored.
    if (message.empty())
        return;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    // A message starting with F0h is sent as one variable-length event that points at the caller's
    // bytes. The const_cast only fits the library's signature.
    if (uint8_t(message[0]) == 0xF0) {
        snd_seq_ev_set_sysex(&ev, unsigned(message.size()), const_cast<char*>(message.data()));
    } else {
        // The encoder is reset so that no running status or partial message from an earlier call
        // affects this one.
        snd_midi_event_reset_encode(m_encoder);
        const long used = snd_midi_event_encode(m_encoder, reinterpret_cast<const unsigned char*>(message.data()),
                                                long(message.size()), &ev);
        // A message the encoder cannot complete or does not recognize is dropped without notice.
        if (used <= 0 || ev.type == SND_SEQ_EVENT_NONE)
            return;
    }
    // Sent at once: the sequencer's own clock sets the time.
    snd_seq_ev_set_source(&ev, m_port);
    // The event goes to the subscribers of this port, such as the connection made in open, without
    // passing through a queue.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    snd_seq_event_output_direct(m_seq, &ev);
}

} // namespace player
