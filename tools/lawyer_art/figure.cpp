#include "figure.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include "sphere_cap.h"

namespace art {

namespace {

// Parts are painted back to front: first the legs and the briefcase, then the
// torso and the arms, then the collar and the head; within a layer, what is
// farther from the eye first.
enum Layer { kLower, kUpper, kTop };

struct Part {
    Layer layer;
    double nearness;
    std::function<void()> paint;
};

// A point of the figure's outline given as (across, rise): pixels toward the
// right hand from the middle, and pixels up from the hip centre.
using Outline = std::vector<Vec2>;

// Where the hair ends: the hair covers the part of the head beyond a plane
// tipped back from level by this angle, this far (a fraction of the radius)
// below the head's centre.
constexpr double kHairTipDegrees = 45.0;
constexpr double kHairReach = -0.06;

// How far the briefcase's front end turns out from the body, in degrees.
constexpr double kCaseTurnDegrees = 28.0;

class LawyerPainter {
public:
    LawyerPainter(cairo_t* cr, Vec2 ground, double facingDegrees, const Pose& pose, const Build& build,
                  const Palette& palette)
        : view_(facingDegrees, kViewTilt, ground), paint_(cr), pose_(pose), build_(build), colours_(palette) {}

    void Draw() {
        GroundShadow();
        std::vector<Part> parts{
            {kLower, Nearness({pose_.leftLeg.root, pose_.leftLeg.joint, pose_.leftLeg.end, pose_.leftLeg.toe}),
             [this] { LegPart(pose_.leftLeg); }},
            {kLower, Nearness({pose_.rightLeg.root, pose_.rightLeg.joint, pose_.rightLeg.end, pose_.rightLeg.toe}),
             [this] { LegPart(pose_.rightLeg); }},
            {kLower, Nearness({pose_.rightArm.end}), [this] { BriefcasePart(); }},
            // A little behind its centre, so that arms level with it pass in front.
            {kUpper, Nearness({pose_.hips}) - 1.5, [this] { TorsoPart(); }},
            {kUpper, Nearness({pose_.leftArm.root, pose_.leftArm.joint, pose_.leftArm.end}),
             [this] { ArmPart(pose_.leftArm); }},
            {kUpper, Nearness({pose_.rightArm.root, pose_.rightArm.joint, pose_.rightArm.end}),
             [this] { ArmPart(pose_.rightArm); }},
            {kTop, 0.0, [this] { HeadPart(); }},
        };
        std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
            return a.layer != b.layer ? a.layer < b.layer : a.nearness < b.nearness;
        });
        for (const Part& part : parts) part.paint();
    }

private:
    Vec2 Px(Vec3 local) const { return view_.Pixel(view_.World(local)); }
    double Facing(Vec3 localNormal) const { return view_.Facing(view_.World(localNormal)); }
    double Nearness(std::initializer_list<Vec3> points) const {
        double sum = 0.0;
        for (const Vec3& p : points) sum += view_.Nearness(view_.World(p));
        return sum / static_cast<double>(points.size());
    }

    // A level ellipse around a point of the body, as the eye sees it.
    Polygon Ring(Vec3 centre, double halfWidth, double halfDepth) const {
        Polygon ring;
        for (int i = 0; i < 32; ++i) {
            const double t = 2.0 * kPi * i / 32;
            ring.push_back(Px(centre + Vec3{halfWidth * std::cos(t), halfDepth * std::sin(t), 0.0}));
        }
        return ring;
    }

    // A small flat mark lying on a surface at `local` with outward normal
    // `normal`, foreshortened as it turns away.
    Polygon Mark(Vec3 local, Vec3 normal, double radius, double stretch = 1.0) const {
        const Vec2 centre = Px(local);
        const Vec2 lean = view_.ScreenDirection(view_.World(normal));
        const double facing = std::max(0.15, Facing(normal));
        if (Length(lean) < 1e-6) return Ellipse(centre, {radius, 0.0}, {0.0, radius * stretch});
        const Vec2 along = lean * (1.0 / Length(lean));
        const Vec2 across{-along.y, along.x};
        return Ellipse(centre, across * (radius * stretch), along * (radius * facing), 16);
    }

    // --- torso ---

    struct Section {
        double rise, halfWidth, halfDepth;
    };

    std::vector<Section> Sections() const {
        return {{build_.hemRise, build_.hemHalfWidth, build_.hemHalfDepth},
                {build_.waistRise, build_.waistHalfWidth, build_.waistHalfDepth},
                {build_.chestRise, build_.chestHalfWidth, build_.chestHalfDepth},
                {build_.shoulderRise, build_.shoulderHalfWidth, build_.shoulderHalfDepth},
                {build_.yokeRise, build_.yokeHalfWidth, build_.yokeHalfDepth}};
    }

    // The torso's section at a height, between the measured ones.
    Section SectionAt(double rise) const {
        const std::vector<Section> sections = Sections();
        if (rise <= sections.front().rise) return sections.front();
        for (std::size_t i = 1; i < sections.size(); ++i) {
            if (rise <= sections[i].rise) {
                const Section& a = sections[i - 1];
                const Section& b = sections[i];
                const double t = (rise - a.rise) / (b.rise - a.rise);
                return {rise, a.halfWidth + (b.halfWidth - a.halfWidth) * t,
                        a.halfDepth + (b.halfDepth - a.halfDepth) * t};
            }
        }
        return sections.back();
    }

    // A point on the torso's front (side 1) or back (side -1).
    Vec3 OnTorso(Vec2 point, double side) const {
        const Section section = SectionAt(point.y);
        const double u = std::clamp(point.x / section.halfWidth, -1.0, 1.0);
        const double depth = side * section.halfDepth * std::sqrt(1.0 - u * u);
        return pose_.Axis(point.y) + Vec3{point.x, depth, 0.0};
    }

    // An outline drawn on the torso's front or back, its edges bent with the body.
    Polygon OnTorso(const Outline& outline, double side, bool closed = true) const {
        Polygon shape;
        const std::size_t edges = closed ? outline.size() : outline.size() - 1;
        for (std::size_t i = 0; i < edges; ++i) {
            const Vec2 a = outline[i];
            const Vec2 b = outline[(i + 1) % outline.size()];
            for (int step = 0; step < 4; ++step) shape.push_back(Px(OnTorso(a + (b - a) * (step / 4.0), side)));
        }
        if (!closed) shape.push_back(Px(OnTorso(outline.back(), side)));
        return shape;
    }

    void TorsoPart() {
        std::vector<Vec2> points;
        for (const Section& s : Sections()) {
            const Polygon ring = Ring(pose_.Axis(s.rise), s.halfWidth, s.halfDepth);
            points.insert(points.end(), ring.begin(), ring.end());
        }
        const double front = Facing({0.0, 1.0, 0.0});
        paint_.Solid(ConvexHull(points), colours_.suit, 1.0, [&] {
            if (front > -0.2) JacketFront();
            if (front < 0.2) JacketBack();
        });
    }

    void JacketFront() {
        const Rgb lapel = Mix(colours_.suit, {1.0, 1.0, 1.0}, 0.12);
        const Rgb seam = Painter::Ink(colours_.suit);
        // The open neck of the jacket shows the shirt, with the tie down its middle.
        paint_.Fill(OnTorso({{-5.4, 25.0}, {5.4, 25.0}, {0.0, 8.0}}, 1.0), colours_.shirt);
        paint_.Fill(OnTorso({{-1.0, 21.5}, {1.0, 21.5}, {2.3, 12.0}, {0.0, 9.0}, {-2.3, 12.0}}, 1.0), colours_.tie);
        paint_.Line(OnTorso({{-1.0, 21.5}, {1.0, 21.5}, {2.3, 12.0}, {0.0, 9.0}, {-2.3, 12.0}}, 1.0),
                    Mix(colours_.tie, seam, 0.5), 0.5, true);
        // The lapels either side of it.
        for (double side : {-1.0, 1.0}) {
            paint_.Fill(OnTorso({{side * 5.4, 25.0}, {side * 8.6, 21.0}, {side * 1.2, 9.5}, {0.0, 8.0}}, 1.0), lapel);
            paint_.Line(OnTorso({{side * 5.4, 25.0}, {0.0, 8.0}}, 1.0, false), seam, 0.8);
            paint_.Line(OnTorso({{side * 8.6, 21.0}, {side * 1.2, 9.5}}, 1.0, false), seam, 0.6);
        }
        // A pocket square on the left breast, two buttons below the opening.
        paint_.Fill(OnTorso({{-9.0, 15.6}, {-5.0, 15.6}, {-6.2, 17.6}, {-7.6, 17.2}}, 1.0), colours_.shirt);
        for (double rise : {5.0, 0.0}) paint_.Fill(Mark(OnTorso({0.0, rise}, 1.0), {0.0, 1.0, 0.0}, 0.8), seam);
    }

    void JacketBack() {
        const Rgb seam = Painter::Ink(colours_.suit);
        paint_.Line(OnTorso({{0.0, 22.0}, {0.0, build_.hemRise}}, -1.0, false), Mix(colours_.suit, seam, 0.6), 0.7);
        paint_.Fill(OnTorso({{-6.5, 25.0}, {6.5, 25.0}, {5.5, 22.0}, {-5.5, 22.0}}, -1.0),
                    Mix(colours_.suit, {1.0, 1.0, 1.0}, 0.10));
    }

    // --- limbs ---

    void LegPart(const Leg& leg) {
        paint_.Solid(Capsule(Px(leg.heel), build_.heelRadius, Px(leg.toe), build_.toeRadius), colours_.shoe, 0.8, [&] {
            const Vec2 shine = Px(leg.toe + Vec3{0.0, -1.5, 1.4});
            paint_.Fill(Circle(shine, 1.0, 12), {1.0, 1.0, 1.0}, 0.35);
        });
        paint_.Solid({Capsule(Px(leg.root), build_.thighTop, Px(leg.joint), build_.knee),
                      Capsule(Px(leg.joint), build_.knee, Px(leg.end), build_.ankle)},
                     colours_.trousers);
    }

    Vec3 HandOf(const Limb& arm) const { return arm.end + Normalized(arm.end - arm.joint) * 1.8; }

    void ArmPart(const Limb& arm) {
        paint_.Solid({Capsule(Px(arm.root), build_.sleeveTop, Px(arm.joint), build_.sleeveElbow),
                      Capsule(Px(arm.joint), build_.sleeveElbow, Px(arm.end), build_.sleeveWrist)},
                     colours_.suit);
        paint_.Solid(Circle(Px(arm.end), build_.cuffRadius), colours_.shirt, 0.7);
        paint_.Solid(Circle(Px(HandOf(arm)), build_.handRadius), colours_.skin, 0.8);
    }

    // A box hanging from the right hand by its handle, swinging about it.
    void BriefcasePart() {
        const Vec3 grip = HandOf(pose_.rightArm) - Vec3{0.0, 0.0, build_.handRadius * 0.5};
        // Turned a little out from the body, so that it shows from in front too.
        const double turn = Radians(kCaseTurnDegrees), swing = pose_.caseSwing;
        const Vec3 across{std::cos(turn), -std::sin(turn), 0.0};
        const Vec3 level{std::sin(turn), std::cos(turn), 0.0};
        const Vec3 along = level * std::cos(swing) + Vec3{0.0, 0.0, std::sin(swing)};
        const Vec3 up = level * -std::sin(swing) + Vec3{0.0, 0.0, std::cos(swing)};
        const Vec3 top = grip - up * build_.caseHandle;
        const double t = build_.caseThickness * 0.5, l = build_.caseLength * 0.5, h = build_.caseHeight;
        const auto corner = [&](double i, double j, double k) {
            return top + across * (i * t) + along * (j * l) - up * (k * h);
        };

        struct Face {
            Vec3 normal;
            Vec3 corners[4];
        };
        const Face faces[] = {
            {across, {corner(1, -1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(1, -1, 1)}},
            {-across, {corner(-1, -1, 0), corner(-1, 1, 0), corner(-1, 1, 1), corner(-1, -1, 1)}},
            {along, {corner(-1, 1, 0), corner(1, 1, 0), corner(1, 1, 1), corner(-1, 1, 1)}},
            {-along, {corner(-1, -1, 0), corner(1, -1, 0), corner(1, -1, 1), corner(-1, -1, 1)}},
            {up, {corner(-1, -1, 0), corner(1, -1, 0), corner(1, 1, 0), corner(-1, 1, 0)}},
            {-up, {corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1)}},
        };
        std::vector<Polygon> shown;
        std::vector<const Face*> shownFaces;
        for (const Face& face : faces) {
            if (Facing(face.normal) <= 0.0) continue;
            Polygon quad;
            for (const Vec3& c : face.corners) quad.push_back(Px(c));
            shown.push_back(quad);
            shownFaces.push_back(&face);
        }
        const Rgb edge = Painter::Ink(colours_.leather);
        const Vec3 light = Normalized({-0.5, 0.3, 0.8});
        paint_.Solid(shown, colours_.leather, 1.0, [&] {
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const double lit = std::max(0.0, Dot(view_.World(shownFaces[i]->normal), light));
                paint_.Fill(shown[i], Mix(colours_.leather, {0.0, 0.0, 0.0}, 0.35 - 0.4 * lit));
                paint_.Line(shown[i], Mix(colours_.leather, edge, 0.6), 0.5, true);
            }
            // Brass catches on the broad sides.
            for (const Face* face : shownFaces) {
                if (std::abs(Dot(face->normal, across)) < 0.5) continue;
                for (double j : {-0.55, 0.55})
                    paint_.Fill(Mark(top + face->normal * t + along * (j * l) - up * 1.6, face->normal, 0.9, 1.2),
                                colours_.brass);
            }
        });
        // The handle, held in the hand.
        paint_.Line({Px(top - along * 3.0), Px(grip - along * 1.8), Px(grip + along * 1.8), Px(top + along * 3.0)},
                    edge, 1.3);
    }

    // --- head ---

    Vec3 HeadCentre() const { return pose_.Axis(build_.headRise); }

    // A direction from the head's centre: `yaw` degrees toward the right
    // hand from straight ahead, `pitch` degrees up from level.
    static Vec3 HeadDirection(double yaw, double pitch) {
        const double y = Radians(yaw), p = Radians(pitch);
        return {std::sin(y) * std::cos(p), std::cos(y) * std::cos(p), std::sin(p)};
    }

    void HeadPart() {
        const Vec3 centre = HeadCentre();
        const double r = build_.headRadius;

        // The shirt collar round the neck, the neck, then the head.
        const Vec3 collarLow = pose_.Axis(build_.collarRise), collarHigh = pose_.Axis(build_.collarTop);
        std::vector<Vec2> collar = Ring(collarLow, build_.collarRadius, build_.collarRadius * 0.9);
        const Polygon upper = Ring(collarHigh, build_.collarRadius * 0.95, build_.collarRadius * 0.85);
        collar.insert(collar.end(), upper.begin(), upper.end());
        paint_.Solid(ConvexHull(collar), colours_.shirt, 0.8, [&] {
            if (Facing({0.0, 1.0, 0.0}) > -0.2) {
                const Vec3 knot = collarLow + Vec3{0.0, build_.collarRadius * 0.9, 0.6};
                paint_.Fill(Mark(knot, {0.0, 1.0, 0.0}, 1.6, 1.0), colours_.tie);
            }
        });
        paint_.Solid(Capsule(Px(pose_.Axis(build_.collarTop - 1.0)), build_.neckRadius,
                             Px(centre - Vec3{0.0, 0.0, r * 0.5}), build_.neckRadius),
                     colours_.skin, 0.8);

        const Vec3 earLeft = centre + HeadDirection(-95.0, -6.0) * (r - 0.6);
        const Vec3 earRight = centre + HeadDirection(95.0, -6.0) * (r - 0.6);
        for (const Vec3& ear : {earLeft, earRight})
            if (Facing(ear - centre) < 0.3) Ear(ear, centre);

        const Vec3 tip{0.0, -std::sin(Radians(kHairTipDegrees)), std::cos(Radians(kHairTipDegrees))};
        const std::vector<Polygon> hair = VisibleCap(view_, view_.World(centre), r, view_.World(tip), kHairReach);
        paint_.Solid(Circle(Px(centre), r, 48), colours_.skin, 1.0, [&] {
            FaceFeatures(centre, r);
            paint_.FillRings(hair, colours_.hair);
        });
        // The nose stands out of the face.
        const Vec3 nose = centre + HeadDirection(0.0, -10.0) * (r + 0.3);
        if (Facing(nose - centre) > 0.0) paint_.Solid(Circle(Px(nose), 1.3, 16), colours_.skin, 0.45);

        for (const Vec3& ear : {earLeft, earRight})
            if (Facing(ear - centre) >= 0.3) Ear(ear, centre);
    }

    void Ear(Vec3 ear, Vec3 centre) {
        const double facing = std::abs(Facing(ear - centre));
        const Vec2 at = Px(ear);
        paint_.Solid(Ellipse(at, {1.1 + 0.9 * facing, 0.0}, {0.0, 2.6}, 20), colours_.skin, 0.7);
    }

    // Eyes, brows and mouth, each where it faces the eye.
    void FaceFeatures(Vec3 centre, double r) {
        for (double side : {-1.0, 1.0}) {
            const Vec3 eye = HeadDirection(side * 30.0, 0.0);
            if (Facing(eye) > 0.1) paint_.Fill(Mark(centre + eye * r, eye, 1.25, 1.0), colours_.eye);
            FeatureLine(centre, r, {side * 15.0, 12.0}, {side * 40.0, 13.0}, colours_.hair, 1.0);
        }
        FeatureLine(centre, r, {-10.0, -28.0}, {10.0, -28.0}, colours_.mouth, 0.9);
    }

    // A short line on the head's surface, from one (yaw, pitch) to another,
    // drawn where it faces the eye.
    void FeatureLine(Vec3 centre, double r, Vec2 from, Vec2 to, Rgb colour, double width) {
        std::vector<Vec2> shown;
        for (int i = 0; i <= 6; ++i) {
            const Vec2 at = from + (to - from) * (i / 6.0);
            const Vec3 direction = HeadDirection(at.x, at.y);
            if (Facing(direction) > 0.1) shown.push_back(Px(centre + direction * r));
        }
        paint_.Line(shown, colour, width);
    }

    void GroundShadow() {
        const double radius = 13.0;
        // Under the chest, which leans ahead of the hips when running.
        Vec3 under = pose_.Axis(build_.chestRise);
        under.z = 0.0;
        paint_.Shadow(Px(under), radius, radius * std::sin(Radians(kViewTilt)) + 1.5, 0.32);
    }

    View view_;
    Painter paint_;
    const Pose& pose_;
    const Build& build_;
    const Palette& colours_;
};

} // namespace

void DrawLawyer(cairo_t* cr, Vec2 ground, double facingDegrees, const Pose& pose, const Build& build,
                const Palette& palette) {
    LawyerPainter(cr, ground, facingDegrees, pose, build, palette).Draw();
}

} // namespace art
