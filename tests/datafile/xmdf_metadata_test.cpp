// Metadata texts: exact texts written by hand from the element order, with
// escaping, missing values, missing subgroups and the printed start date.
#include <functional>
#include <limits>

#include "datafile/xmdf_fixture.h"

namespace hov::test {
namespace {

using XmdfMetadata = XmdfFileTest;

// A string property of the given strings (stored as wide as the longest).
void put_strings(hid_t group, const std::string& name, const std::vector<std::string>& texts) {
  // The width passed is the longest text's, so {"mine", "not this"} goes in with width 8 for both.
  // ASSERT in a void helper returns only from the helper: after a failure the calling test runs
  // on.
  std::size_t width = 0;
  for (const std::string& t : texts) width = std::max(width, t.size());
  ASSERT_EQ(xfWritePropertyString(group, name, static_cast<int>(texts.size()), static_cast<int>(width), texts), 0)
      << name;
}

// Views the by-value parameter as a span of one, so that span is good only during the call.
void put_double(hid_t group, const std::string& name, double value) {
  ASSERT_EQ(xfWritePropertyDouble(group, name, 1, std::span(&value, 1), -1), 0) << name;
}

// A string property of no strings, which the library's writers do not make.
void put_no_strings(hid_t group, const std::string& name) {
  // A current and maximum extent of zero makes a dataset that exists but holds no element. The
  // string type still needs a positive size, which H5Tset_size insists on, so the 8 has no bearing
  // on the result.
  const hsize_t zero = 0;
  const hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, 8);
  const hid_t space = H5Screate_simple(1, &zero, &zero);
  H5Dclose(H5Dcreate2(group, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  H5Sclose(space);
  H5Tclose(type);
}

// Creates the group path (kind "Generic") below parent; open, the caller closes it.
hid_t make_group(hid_t parent, const std::string& path) {
  // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value. On
  // failure the caller gets whatever the call left in g, at first -1.
  hid_t g = -1;
  EXPECT_GT(xfCreateGenericGroup(parent, path, g), 0) << path;
  return g;
}

// Fills every subgroup but leaves some properties out, then compares the whole text and the three
// partial texts with the same hand-written pieces.
TEST_F(XmdfMetadata, WholeTextInItsOrderWithEscapedValues) {
  const hid_t m = make_group(fid_, "Metadata");
  // Only the first string of "Title" is expected in the text; the second shows that extra strings
  // are ignored.
  put_strings(m, "Title", {"Bay & Harbour <2010>", "second title"});
  put_strings(m, "Abstract", {"He said \"tide's out\""});
  // Julian days begin at noon, which is why midnight ends in .5.
  put_double(m, "Start Date", 2455197.5);  // 1 January 2010, 00:00
  // Unlike "Title", this property gives one element for each string, in stored order.
  put_strings(m, "Generic Topics", {"waves", "tides", "sediment"});
  put_strings(m, "Generic Comments", {"a>b"});
  const hid_t profile = make_group(m, "Profile");
  put_strings(profile, "Address", {"1 Quay St"});
  put_strings(profile, "Email", {"x@y.org"});
  put_strings(profile, "Organization", {"R&D"});
  EXPECT_GE(xfCloseGroup(profile), 0);
  const hid_t source = make_group(m, "Source");
  // Both strings come out as qztgenerated elements, while of "User Defined" only the first does.
  put_strings(source, "QZT Generated", {"q1", "q2"});
  put_strings(source, "User Defined", {"mine", "not this"});
  EXPECT_GE(xfCloseGroup(source), 0);
  const hid_t spatial = make_group(m, "Spatial");
  put_double(spatial, "Bottom Bound", 1.5);
  put_double(spatial, "Left Bound", -2.0);
  put_double(spatial, "Right Bound", 3.0);
  put_double(spatial, "Top Bound", 4.0);
  EXPECT_GE(xfCloseGroup(spatial), 0);

  // Three of the eight properties were written; the other five still appear as empty elements,
  // because the order and number of profile elements are fixed.
  const std::string profile_text =
      "<profile><address>1 Quay St</address><addresstype></addresstype><contactperson></contactperson>"
      "<contactposition></contactposition><email>x@y.org</email><fax></fax><organization>R&amp;D</organization>"
      "<phone></phone></profile>";
  const std::string source_text =
      "<source><qztgenerated>q1</qztgenerated><qztgenerated>q2</qztgenerated><userdefined>mine</userdefined>"
      "</source>";
  // Bounds are printed with six decimals, so 1.5 becomes 1.500000.
  const std::string spatial_text =
      "<spatial><bottombound>1.500000</bottombound><leftbound>-2.000000</leftbound>"
      "<rightbound>3.000000</rightbound><topbound>4.000000</topbound></spatial>";
  // "Purpose" was never written and gives an empty element. Month and day are padded with a blank
  // to two places, hence " 1/ 1/2010". The subgroup texts follow the generic comments.
  const std::string whole =
      "<metadata><title>Bay &amp; Harbour &lt;2010&gt;</title>"
      "<abstract>He said &quot;tide&apos;s out&quot;</abstract><purpose></purpose>"
      "<startdate> 1/ 1/2010</startdate>"
      "<generictopic>waves</generictopic><generictopic>tides</generictopic><generictopic>sediment</generictopic>"
      "<genericcomment>a&gt;b</genericcomment>" +
      profile_text + source_text + spatial_text + "</metadata>";

  // Taken before the reads so that the later comparison counts only messages they add.
  const int messages = error_count();
  std::string xml;
  EXPECT_EQ(xfGetMetadataXml(fid_, xml), 1);
  EXPECT_EQ(xml, whole);
  // The partial readers take the open "Metadata" group itself, while xfGetMetadataXml takes the
  // group that holds it.
  EXPECT_EQ(xfGetMetadataProfileXml(m, xml), 1);
  EXPECT_EQ(xml, profile_text);
  EXPECT_EQ(xfGetMetadataSourceXml(m, xml), 1);
  EXPECT_EQ(xml, source_text);
  EXPECT_EQ(xfGetMetadataSpatialXml(m, xml), 1);
  EXPECT_EQ(xml, spatial_text);
  EXPECT_EQ(error_count(), messages);  // the missing properties are not errors
  EXPECT_GE(xfCloseGroup(m), 0);
  EXPECT_OPEN_IDS(with_file());
}

// Tells apart what is printed empty and what is left out: title, abstract, purpose and start date
// appear in every text, while topics, comments and subgroups appear only when there is something
// stored for them.
TEST_F(XmdfMetadata, MissingValuesGiveEmptyOrNoElements) {
  // Each case is a group holding its own "Metadata".
  struct Case {
    const char* name;
    // Gets an open, empty "Metadata" group and fills it; the loop below closes that group, so a
    // build closes only the subgroups it opens.
    std::function<void(hid_t metadata)> build;
    std::string xml;
  };
  const std::string no_date = "<startdate> 1/ 1/4713</startdate>";  // Julian day 0
  const std::string empty_heading = "<title></title><abstract></abstract><purpose></purpose>";
  const Case cases[] = {
      {"title only", [](hid_t m) { put_strings(m, "Title", {"Only"}); },
       "<metadata><title>Only</title><abstract></abstract><purpose></purpose>" + no_date + "</metadata>"},
      {"no topics, empty source",
       [](hid_t m) {
         // The property exists but has no strings: the topics then give no element at all, whereas
         // the empty "Title" on the next line still gives an empty one.
         put_no_strings(m, "Generic Topics");
         put_no_strings(m, "Title");
         // An empty "Source" prints an empty userdefined but no qztgenerated, in line with the one
         // being single and the other repeated.
         EXPECT_GE(xfCloseGroup(make_group(m, "Source")), 0);
       },
       "<metadata>" + empty_heading + no_date + "<source><userdefined></userdefined></source></metadata>"},
      {"a bound missing, one stored as float, one as text",
       [](hid_t m) {
         // "Left Bound" is missing and "Right Bound" is text, not a number; both give empty
         // elements. The float is read as well as a double, and 4.25 is exact in either.
         const hid_t s = make_group(m, "Spatial");
         put_double(s, "Bottom Bound", -0.5);
         const float top = 4.25f;
         EXPECT_EQ(xfWritePropertyFloat(s, "Top Bound", 1, std::span(&top, 1), -1), 0);
         put_strings(s, "Right Bound", {"3"});
         EXPECT_GE(xfCloseGroup(s), 0);
       },
       "<metadata>" + empty_heading + no_date +
           "<spatial><bottombound>-0.500000</bottombound><leftbound></leftbound><rightbound></rightbound>"
           "<topbound>4.250000</topbound></spatial></metadata>"},
      {"empty profile",
       [](hid_t m) { EXPECT_GE(xfCloseGroup(make_group(m, "Profile")), 0); },
       "<metadata>" + empty_heading + no_date +
           "<profile><address></address><addresstype></addresstype><contactperson></contactperson>"
           "<contactposition></contactposition><email></email><fax></fax><organization></organization>"
           "<phone></phone></profile></metadata>"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // xfGetMetadataXml looks for "Metadata" directly below the group it is given, so a holder for
    // each case lets them share one file.
    const hid_t holder = make_group(fid_, "case" + std::to_string(++k));
    const hid_t m = make_group(holder, "Metadata");
    c.build(m);
    EXPECT_GE(xfCloseGroup(m), 0);
    std::string xml;
    EXPECT_EQ(xfGetMetadataXml(holder, xml), 1);
    EXPECT_EQ(xml, c.xml);
    EXPECT_GE(xfCloseGroup(holder), 0);
  }
  EXPECT_OPEN_IDS(with_file());
}

TEST_F(XmdfMetadata, StartDateIsMonthDayYearWithRoundingCarried) {
  const struct {
    // The last two rows, a NaN and a number far beyond any calendar, must give the text of day 0
    // instead of failing.
    double julian;
    const char* date;
  } cases[] = {
      {2455196.5, "12/31/2009"},
      {2455197.499999, " 1/ 1/2010"},  // 23:59:59.91 on 31 December rounds into the new year
      {2455228.499999, " 2/ 1/2010"},  // ... on 31 January into February
      {2455197.75, " 1/ 1/2010"},      // time of day is not shown
      {987270.5, " 1/ 1/2010"},        // 2010 before the common era: the era is not shown
      {0.0, " 1/ 1/4713"},
      {std::numeric_limits<double>::quiet_NaN(), " 1/ 1/4713"},  // no date: read as day 0
      {1.0e300, " 1/ 1/4713"},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.julian);
    const hid_t holder = make_group(fid_, "case" + std::to_string(++k));
    const hid_t m = make_group(holder, "Metadata");
    // "Start Date" is the only property written, so the expected text is the empty heading and the
    // date alone.
    put_double(m, "Start Date", c.julian);
    EXPECT_GE(xfCloseGroup(m), 0);
    std::string xml;
    EXPECT_EQ(xfGetMetadataXml(holder, xml), 1);
    EXPECT_EQ(xml, "<metadata><title></title><abstract></abstract><purpose></purpose><startdate>" +
                       std::string(c.date) + "</startdate></metadata>");
    EXPECT_GE(xfCloseGroup(holder), 0);
  }
  EXPECT_OPEN_IDS(with_file());
}

// A missing group is a failure, unlike a missing property, and the output string must come through
// unchanged.
TEST_F(XmdfMetadata, MissingGroupFailsAndLeavesTheTextAlone) {
  // Placed one level too deep: nothing named "Metadata" lies directly below the file, so this also
  // shows that deeper groups are not searched.
  const hid_t m = make_group(fid_, "Other/Metadata");
  std::string xml = "kept";
  EXPECT_LT(xfGetMetadataXml(fid_, xml), 0);
  EXPECT_EQ(xml, "kept");
  EXPECT_GT(error_count(), 0);  // a failed open of the operation's own group is recorded
  // Here m is a valid group without subgroups. Asked for by itself, a missing subgroup fails,
  // although the whole text simply leaves it out.
  EXPECT_LT(xfGetMetadataProfileXml(m, xml), 0);
  EXPECT_LT(xfGetMetadataSourceXml(m, xml), 0);
  EXPECT_LT(xfGetMetadataSpatialXml(m, xml), 0);
  EXPECT_EQ(xml, "kept");
  EXPECT_GE(xfCloseGroup(m), 0);
  EXPECT_OPEN_IDS(with_file());
}

}  // namespace
}  // namespace hov::test
