// Look-up tables A and B (filled in with their commands).
namespace varnex {}
