// Metadata texts: descriptive metadata held as property datasets in a group
// "Metadata" (title, abstract, purpose, start date, generic topics and
// comments) and its subgroups "Profile" (contact), "Source" and "Spatial"
// (extent), turned into one XML text each. Nothing is written to the file.
//
// A text has no line breaks and no XML declaration. Values are escaped (&, <,
// >, " and ' become entities); of most string properties the first string is
// used, of "Generic Topics", "Generic Comments" and "QZT Generated" every one.
// An element whose value is missing is written empty; the topic, comment and
// QZT elements are left out when there are none. Missing or unreadable
// properties never fail an operation.
#pragma once

#include <hdf5.h>

#include <string>

namespace hov {

// "<metadata>" title, abstract, purpose, start date ("%2d/%2d/%4d" month, day
// and year of the Julian day "Start Date", Julian day 0 when it is missing),
// topics, comments, then the profile, source and spatial texts of the
// subgroups that exist, "</metadata>". id holds "Metadata". 1, or the negative
// status of the failed open of "Metadata" (xml then left as it was).
[[nodiscard]] int xfGetMetadataXml(hid_t id, std::string& xml);
// "<profile>" address, address type, contact person and position, email, fax,
// organization, phone "</profile>" from "Profile" below the "Metadata" group;
// 1, or the negative status of the failed open (xml left as it was).
[[nodiscard]] int xfGetMetadataProfileXml(hid_t metadataId, std::string& xml);
// "<source>" one qztgenerated element per "QZT Generated" string, userdefined
// "</source>" from "Source"; 1 or the failed open's status.
[[nodiscard]] int xfGetMetadataSourceXml(hid_t metadataId, std::string& xml);
// "<spatial>" bottom, left, right and top bound printed with "%.6f"
// "</spatial>" from "Spatial"; 1 or the failed open's status.
[[nodiscard]] int xfGetMetadataSpatialXml(hid_t metadataId, std::string& xml);

}  // namespace hov
