// Metadata texts built from the properties of "Metadata" and its subgroups.
#include "datafile/xmdf_metadata.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "datafile/calendar.h"
#include "datafile/xmdf_private.h"
#include "datafile/xmdf_properties.h"

namespace hov {

using namespace xfdetail;

namespace {

// The value with &, <, >, " and ' replaced by their entities.
std::string xml_escaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// "<tag>" text "</tag>"; text is already escaped or a number.
std::string element(std::string_view tag, std::string_view text) {
  std::string out;
  out.reserve(2 * tag.size() + text.size() + 5);
  out.append("<").append(tag).append(">").append(text).append("</").append(tag).append(">");
  return out;
}

bool has_property(hid_t group, const std::string& name) {
  bool exists = false;
  (void)xfDoesPropertyWithNameExist(group, name, exists);
  return exists;
}

// Every string of a string property; none when it is missing, empty or unreadable.
std::vector<std::string> every_string(hid_t group, const std::string& name) {
  if (!has_property(group, name)) return {};
  int count = 0, width = 0;
  std::vector<std::string> texts;
  if (xfAllocateReadPropertyString(group, name, count, width, texts) < 0) return {};
  return texts;
}

// The first string of a string property; empty when there is none.
std::string first_string(hid_t group, const std::string& name) {
  std::vector<std::string> texts = every_string(group, name);
  return texts.empty() ? std::string() : std::move(texts.front());
}

// The one double of a property; none when it is missing or unreadable.
std::optional<double> one_double(hid_t group, const std::string& name) {
  if (!has_property(group, name)) return std::nullopt;
  double value = 0.0;
  if (xfReadPropertyDouble(group, name, 1, std::span(&value, 1)) < 0) return std::nullopt;
  return value;
}

// A subgroup that may be absent (probing call: its absence records nothing).
H5Group open_optional(hid_t parent, const char* name) {
  Hdf5ErrorsOff quiet;
  return H5Group(H5Gopen2(parent, name, H5P_DEFAULT));
}

std::string fixed6(double value) {
  const int length = std::snprintf(nullptr, 0, "%.6f", value);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.6f", value);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// Month, day and year of a Julian day as "%2d/%2d/%4d". A value that is not a
// finite number of days within a billion of day 0 (beyond any calendar date an
// int year holds) is read as day 0, like a missing start date.
std::string start_date(double julian) {
  if (!std::isfinite(julian) || std::fabs(julian) > 1.0e9) julian = 0.0;
  int era = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  (void)xfJulianToCalendar(era, year, month, day, hour, minute, second, julian);
  char text[40];
  std::snprintf(text, sizeof text, "%2d/%2d/%4d", month, day, year);
  return text;
}

// The elements, in order, of string properties of which the first string is used.
struct Entry {
  const char* property;
  const char* tag;
};

std::string first_string_elements(hid_t group, std::span<const Entry> entries) {
  std::string out;
  for (const Entry& e : entries) out += element(e.tag, xml_escaped(first_string(group, e.property)));
  return out;
}

// One element per string of the property.
std::string every_string_elements(hid_t group, const std::string& property, std::string_view tag) {
  std::string out;
  for (const std::string& s : every_string(group, property)) out += element(tag, xml_escaped(s));
  return out;
}

std::string profile_xml(hid_t profile) {
  static constexpr Entry entries[] = {
      {"Address", "address"}, {"Address Type", "addresstype"}, {"Contact Person", "contactperson"},
      {"Contact Position", "contactposition"}, {"Email", "email"}, {"Fax", "fax"},
      {"Organization", "organization"}, {"Phone", "phone"},
  };
  return "<profile>" + first_string_elements(profile, entries) + "</profile>";
}

std::string source_xml(hid_t source) {
  static constexpr Entry user_defined[] = {{"User Defined", "userdefined"}};
  return "<source>" + every_string_elements(source, "QZT Generated", "qztgenerated") +
         first_string_elements(source, user_defined) + "</source>";
}

// A missing or unreadable bound gives an empty element.
std::string spatial_xml(hid_t spatial) {
  static constexpr Entry bounds[] = {
      {"Bottom Bound", "bottombound"}, {"Left Bound", "leftbound"}, {"Right Bound", "rightbound"},
      {"Top Bound", "topbound"},
  };
  std::string out = "<spatial>";
  for (const Entry& b : bounds) {
    const std::optional<double> value = one_double(spatial, b.property);
    out += element(b.tag, value ? fixed6(*value) : std::string());
  }
  return out + "</spatial>";
}

// Opens the named subgroup of the "Metadata" group and builds its text.
template <class Build>
int subgroup_xml(hid_t metadataId, const char* name, std::string& xml, Build build) {
  const H5Group group(H5Gopen2(metadataId, name, H5P_DEFAULT));
  if (!group.ok()) return static_cast<int>(group.get());
  xml = build(group.get());
  return 1;
}

}  // namespace

int xfGetMetadataXml(hid_t id, std::string& xml) {
  const H5Group metadata(H5Gopen2(id, "Metadata", H5P_DEFAULT));
  if (!metadata.ok()) return static_cast<int>(metadata.get());
  const hid_t m = metadata.get();
  static constexpr Entry heading[] = {{"Title", "title"}, {"Abstract", "abstract"}, {"Purpose", "purpose"}};

  std::string out = "<metadata>" + first_string_elements(m, heading);
  out += element("startdate", start_date(one_double(m, "Start Date").value_or(0.0)));
  out += every_string_elements(m, "Generic Topics", "generictopic");
  out += every_string_elements(m, "Generic Comments", "genericcomment");
  if (const H5Group g = open_optional(m, "Profile"); g.ok()) out += profile_xml(g.get());
  if (const H5Group g = open_optional(m, "Source"); g.ok()) out += source_xml(g.get());
  if (const H5Group g = open_optional(m, "Spatial"); g.ok()) out += spatial_xml(g.get());
  xml = out + "</metadata>";
  return 1;
}

int xfGetMetadataProfileXml(hid_t metadataId, std::string& xml) {
  return subgroup_xml(metadataId, "Profile", xml, profile_xml);
}

int xfGetMetadataSourceXml(hid_t metadataId, std::string& xml) {
  return subgroup_xml(metadataId, "Source", xml, source_xml);
}

int xfGetMetadataSpatialXml(hid_t metadataId, std::string& xml) {
  return subgroup_xml(metadataId, "Spatial", xml, spatial_xml);
}

}  // namespace hov
