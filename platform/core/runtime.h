#pragma once

// The runtime the toolkit and the demo call: window and frame, 2D drawing
// state and primitives, pictures, polled keyboard and mouse, the millisecond
// clock, the modal dialog and trigonometry in degrees. Byte streams are in
// stream.h, file and text helpers in files.h; picture files in
// platform/image/picture_files.h, fonts in platform/text/text.h.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "blend_modes.h"
#include "input_event.h"
#include "key_codes.h"
#include "picture.h"
#include "point.h"
#include "runtime_error.h"

namespace lawyer2d {

// Window and frame.
void OpenGraphics(int width, int height, int depth, int hertz); // depth 0: a window; else full screen
// The window's title, now or when it opens; until set, the executable's name.
void SetWindowTitle(const std::string& title);
void PresentFrame(); // shows the back buffer, paces to hertz
void ClearFrame(); // fills the back buffer with the clear colour

// Drawing state. Colours are 0..255 per channel; the draw colour tints
// everything drawn, the draw alpha multiplies it.
void SetClearColor(int r, int g, int b);
void SetDrawColor(int r, int g, int b);
// 1 mask (alpha below 0.5 skipped, the rest overwrites), 2 solid, 3 alpha
// blend, 4 additive, 5 multiply; any other number acts as 2. Named in
// blend_modes.h (kBlendMask ... kBlendMultiply).
void SetBlendMode(int mode);
void SetDrawAlpha(float alpha); // clamped to 0..1 (NaN counts as 0)
void SetLineWidth(float width);
void SetLineSmooth(bool on); // GL_LINE_SMOOTH; does nothing before a window is open

// The drawing transform, beside the colour and blend mode; OpenGraphics
// resets it: no rotation or scale, origin (0, 0), the whole window as the
// viewport. Rotation and scale turn and size each picture about its handle
// point, each rectangle about its (x, y) corner, text about the point it is
// drawn at and a line segment about its first end point (its width scales
// with it, as a rectangle's outline does). The origin is added
// to every position drawn: a camera (SetOrigin(width / 2 - playerX,
// height / 2 - playerY) keeps the player in the middle). The viewport clips
// everything drawn (ClearFrame still clears the whole window).
void SetRotation(float degrees); // clockwise on the screen
float GetRotation();
void SetScale(float sx, float sy); // a negative scale mirrors
float GetScaleX();
float GetScaleY();
void SetOrigin(float x, float y);
float GetOriginX();
float GetOriginY();
// In window pixels; a negative width or height counts as 0 (nothing drawn).
void SetViewport(int x, int y, int width, int height);
int GetViewportX();
int GetViewportY();
int GetViewportWidth();
int GetViewportHeight();
// Keeps rotation, scale, origin and viewport, to be given back by the
// PopTransform that matches: a part drawn with a transform of its own (a
// HUD over the camera) leaves the rest as it found it. At most
// kTransformStackDepth are kept; one more push, or a pop with none kept,
// raises its error. ResetTransform goes back to OpenGraphics's transform and
// drops every one kept (a game the runner starts afresh begins with it).
constexpr int kTransformStackDepth = 64;
constexpr const char* kTransformStackFull = "Asked to push more transforms than the toolkit keeps!";
constexpr const char* kTransformStackEmpty = "Asked to pop a transform that was never pushed!";
void PushTransform();
void PopTransform();
void ResetTransform();

// Primitives, in float window pixels, (0, 0) top-left, y down.
void DrawRectangle(float x, float y, float width, float height);
// A line of the line width from the pixel at (x1, y1) to the one at (x2,
// y2). `lastPixel` 0 leaves out the end pixel, so segments drawn end to end
// (a polygon's sides) cover each shared corner once, which matters with
// alpha or additive blending; non-zero draws the end pixel too, and a
// segment from a point to itself is then that one pixel.
void DrawLineSegment(float x1, float y1, float x2, float y2, int lastPixel);
// The picture with its handle on (x, y). frame: 0 for a plain picture, 0 to
// FrameCount - 1 for a sheet's; any other raises kNoSuchFrame.
void DrawPicture(const TImage& image, float x, float y, int frame);
// The same picture turned by `degrees` (clockwise) and scaled by (sx, sy;
// negative mirrors) about its handle, and then by the rotation and scale
// set, as a transform stack composes a draw's own turn with its own: the
// set ones first (SetRotation(90) then a picture's 30 turn it by 120). One
// call where SetRotation, SetScale and DrawPicture would be three.
void DrawPicture(const TImage& image, float x, float y, int frame, float degrees, float sx, float sy);
// Shapes, under the same colour, blend mode and transform (turned and
// scaled about (x, y)): a filled oval inside the rectangle (x, y, width,
// height), and its outline, the line width thick, inside it (the whole
// oval where the line is as wide as its shorter radius); the rectangle's
// outline, the line width thick, inside it; and
// the one pixel (x, y), which only the origin moves.
void DrawOval(float x, float y, float width, float height);
void DrawOvalOutline(float x, float y, float width, float height);
void DrawRectangleOutline(float x, float y, float width, float height);
void DrawPoint(float x, float y);
// A filled polygon whose corners, in order around it, lie at (x, y) plus
// each point, turned and scaled about (x, y); convex or concave. Fewer than
// three points draw nothing; a polygon that crosses itself is drawn as far
// as ear clipping gets. More than kMaxPolygonPoints raises
// kTooManyPolygonPoints.
void DrawPolygon(float x, float y, std::span<const TPoint> points);
constexpr std::size_t kMaxPolygonPoints = 1024;
constexpr const char* kTooManyPolygonPoints = "Asked for a polygon with too many points!";
// The closed outline of the polygon DrawPolygon fills from the same
// arguments, the line width thick, centred on its edges. Its corners are
// mitred, and bevelled where the miter's tip would lie more than four half
// widths (two line widths) from the corner, at an inner angle below about
// 29 degrees. The same points draw nothing or raise as DrawPolygon's.
// With line smoothing on, its sides fade as a smoothed segment's do: solid
// to half a pixel inside each edge, clear half a pixel outside it.
void DrawPolygonOutline(float x, float y, std::span<const TPoint> points);
// An open line the line width thick through the points in turn, centred
// on the path (points in the coordinates of a polygon's corners, not of
// DrawLineSegment's pixels), joined at each as DrawPolygonOutline's
// corners are, cut square at the first and last point, smoothed as the
// outline is; turned and scaled about the first point, as a line segment is. Fewer than two points draw
// nothing, more than kMaxPolygonPoints raise kTooManyLinePoints.
void DrawPolyline(std::span<const TPoint> points);
constexpr const char* kTooManyLinePoints = "Asked for a line with too many points!";

// Pictures from pixels; from files in platform/image/picture_files.h.
// Without an alpha channel, pure black becomes transparent (masked loading).
// nullptr when the pixels are empty or too large; LastLoadFailure() then
// says why.
TImagePtr LoadPicture(const TPixmap& pixels, int flags = kPictureDefaults);
// The same for pixels the backend may take: no copy is made, and a picture
// larger than the graphics system's pages frees its pixels as it goes up.
TImagePtr LoadPicture(TPixmap&& pixels, int flags = kPictureDefaults);
void CentreHandle(TImage& image); // handle = (width / 2, height / 2)
// A picture whose frames are cells of a sprite sheet: cells of cellWidth x
// cellHeight read left to right, top to bottom (whole cells only), cellCount
// of them from firstCell (0 the top-left one). DrawPicture's frame picks
// one, drawn with the picture's handle. nullptr, with LastLoadFailure()
// saying why, when the cells do not fit the sheet or a cell cannot be made;
// the path form is in platform/image/picture_files.h.
TImagePtr LoadAnimPicture(const TPixmap& sheet, int cellWidth, int cellHeight, int firstCell, int cellCount,
                          int flags = kPictureDefaults);
// How many frames DrawPicture can draw of the picture: 1 for a plain one.
int FrameCount(const TImage& image);
// The RuntimeError DrawPicture raises for a frame the picture lacks.
constexpr const char* kNoSuchFrame = "Asked for a frame that the picture doesnt have!";
// Draws the part of the picture from (sx, sy), sw x sh pixels of it (a tile
// of a tile set), as DrawPicture draws a picture of that size: the
// picture's handle on (x, y), under the transform. A sheet's part is of its
// first frame. A part not wholly inside the picture raises
// kNoSuchPicturePart; an empty one draws nothing.
void DrawPictureRect(const TImage& image, float x, float y, int sx, int sy, int sw, int sh);
constexpr const char* kNoSuchPicturePart = "Asked for a part of a picture outside it!";
// ResizePixels: each axis that shrinks averages the area a new pixel covers
// (thin lines fade in, they never vanish between samples); each axis that
// grows is bilinear. Colours are weighted by alpha, so hidden colours never
// bleed. Empty when a size is out of range.
TPixmap ResizePixels(const TPixmap& pixels, int width, int height);
// CreatePixels: width x height pixels, all transparent black (0, 0, 0, 0),
// without an alpha channel of their own (hasAlpha false), so that a masked
// LoadPicture makes the opaque black ones transparent as it does a file's.
// Empty, with LastLoadFailure() saying why, for a size the picture limits
// refuse.
TPixmap CreatePixels(int width, int height);

// Pictures drawn into. CreateCanvas makes a width x height picture, all
// transparent, that drawing can go into; it is drawn like any picture
// (DrawPicture, DrawPictureRect, under the transform and blend modes) and
// keeps what was drawn into it until drawn over or cleared. Its colours are
// kept multiplied by their alpha, and drawing it takes that into account,
// so that what was drawn into it and then drawn shows as if drawn directly.
// nullptr, with LastLoadFailure() saying why, for a size the picture limits
// refuse, before a window is open, or when the graphics system cannot make
// one. Of the flags only kPictureFiltered counts.
TImagePtr CreateCanvas(int width, int height, int flags = kPictureDefaults);
// Where drawing goes from now on: the canvas, or the window for nullptr;
// OpenGraphics and SetBackend make it the window again. Drawing into a canvas is under
// the same state as into the window (colour, alpha, blend mode, line width,
// rotation, scale, origin), in the canvas's own pixels, (0, 0) its top-left;
// the viewport clips it too, in those pixels. ClearFrame makes the whole
// canvas transparent again (the clear colour is the window's). A picture
// not made by CreateCanvas raises kNotACanvas; drawing the target into
// itself raises kCanvasIntoItself.
void SetDrawTarget(const TImagePtr& canvas);
TImagePtr GetDrawTarget(); // nullptr while drawing goes into the window
constexpr const char* kNotACanvas = "Asked to draw into a picture that is not a canvas!";
constexpr const char* kCanvasIntoItself = "Asked to draw a canvas into itself!";
// The window's pixels in the rectangle (frame pixels, (0, 0) top-left) as
// drawn so far this frame, before presenting, whatever the draw target: a
// width x height picture, opaque, transparent where the rectangle lies
// outside the window. nullptr, with LastLoadFailure() saying why, for a
// size the picture limits refuse or before a window is open.
TImagePtr GrabPicture(int x, int y, int width, int height, int flags = kPictureDefaults);

// Why the last LoadPicture, LoadPixels, ResizePixels, CreatePixels, LoadFont,
// CreateCanvas or GrabPicture on this thread that gave nothing failed, for a
// person to read: the file and the reason
// ("Lawyer Anims/Run Up003.png: PNG data ends early"). Empty after a load
// that succeeded. Each thread keeps its own.
const std::string& LastLoadFailure();

// Clock and input. Key codes are virtual-key numbers (27 Escape, 37 Left,
// 38 Up, 39 Right, 40 Down, 48-57 digits, 65-90 letters, 112-123 F1-F12);
// codes outside 1..255 give 0. Named in key_codes.h (kKeyEscape, kKeyUp,
// kKeyA, kMouseLeft, ...). Input queries handle pending window events first.
std::int32_t Milliseconds();
int KeyWasHit(int key); // presses since the last call for that key, then 0
int KeyIsDown(int key); // 1 while held
int MouseDown(int button); // 1 while held: 1 left, 2 middle, 3 right
int MousePosX();
int MousePosY();

// Input events, oldest first (input_event.h): the oldest one not yet taken
// into `event`, or false when none is waiting. Taking events takes nothing
// from KeyWasHit's counts, nor KeyWasHit from the events.
bool PollEvent(TInputEvent& event);
// Forgets every press and event not yet taken, KeyWasHit's counts included:
// what was pressed while nothing listened. Keys held stay held.
void DropPendingInput();

// Asks the program to end: QuitRequested() answers true from then on, until
// ClearQuitRequest(). The frame loop (frame_loop.h) asks it once a frame and
// takes it, so that code anywhere, a script's Quit() included, can end the
// program cleanly after the current frame.
void Quit();
bool QuitRequested();
void ClearQuitRequest();

// Modal question with the title "Confirm" and the buttons "OK" and "Cancel":
// 1 for OK, else 0. Return answers OK and Escape Cancel. The presses and
// events that answered it reach neither KeyWasHit nor PollEvent.
int ConfirmDialog(const std::string& text, int serious);

// What a program's main() returns through: tells the backend that the
// program ends with `status`, and returns it. A process simply ends after;
// a web page outlives its program, so there the sound stops and the page
// says that the game has ended (or why it stopped).
int EndProgram(int status);

double SinDegrees(double angle);
double CosDegrees(double angle);

} // namespace lawyer2d
