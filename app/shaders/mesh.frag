#version 330 core
// The key light with its soft shadow, a sky/ground ambient and distance fog; or the plain
// colour for unlit surfaces (fog still applies, so distant things sit in the same air).
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
in vec3 vShadow;

uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform int uTextured;  // skipping the sample saves fill time on software rasterisers
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;  // one texel of the shadow map, in its 0..1 coordinates
uniform float uShadowStrength;
uniform vec3 uEye;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end
uniform int uPattern;    // 0 none, 1 planks, 2 tiles
uniform float uPatternScale;
uniform vec3 uPatternColor;

out vec4 fragColor;

// Four bilinear comparisons spread over a 4x4 texel square: a soft edge about three texels
// wide for the price of four taps.
float Sunlit() {
  if (uShadows == 0 || vShadow.z >= 1.0) return 1.0;
  float t = uShadowTexel;
  float sum = texture(uShadowMap, vShadow + vec3(-t, -t, 0.0)) +
              texture(uShadowMap, vShadow + vec3(t, -t, 0.0)) +
              texture(uShadowMap, vShadow + vec3(-t, t, 0.0)) +
              texture(uShadowMap, vShadow + vec3(t, t, 0.0));
  return mix(1.0, sum * 0.25, uShadowStrength);
}

// Where a pattern lies: on the world plane the surface faces most.
vec2 PatternPlane(vec3 n, vec3 p) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  return a.x >= a.z ? p.zy : p.xy;
}

float Hash(float x) {
  return fract(sin(x * 12.9898) * 43758.5453);
}

// How much of a seam of half-width `k` covers this pixel, softened over one pixel's reach.
float Seam(float distanceToEdge, float k) {
  float w = fwidth(distanceToEdge);
  return 1.0 - smoothstep(k - w, k + w, distanceToEdge);
}

// Boards one unit wide and six long with staggered ends, each its own shade; or square tiles.
vec3 Painted(vec3 base, vec3 n) {
  vec2 q = PatternPlane(n, vWorld) / uPatternScale;
  if (uPattern == 1) {
    float board = floor(q.y);
    float along = q.x / 6.0 + Hash(board);
    float shade = 0.88 + 0.24 * Hash(board * 7.31 + floor(along));
    vec2 f = vec2(fract(along) * 6.0, fract(q.y));
    float edge = min(min(f.y, 1.0 - f.y), min(f.x, 6.0 - f.x));
    return mix(base * shade, uPatternColor, Seam(edge, 0.03));
  }
  vec2 f = fract(q);
  float edge = min(min(f.x, 1.0 - f.x), min(f.y, 1.0 - f.y));
  return mix(base, uPatternColor, Seam(edge, 0.03));
}

void main() {
  vec4 c = uColor * vColor;
  if (uTextured == 1) c *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (uPattern != 0) c.rgb = Painted(c.rgb, n);
  if (uLit == 1) {
    float facing = dot(n, -uLightDirection);
    float diffuse = facing > 0.0 ? facing * Sunlit() : 0.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    c.rgb *= ambient + uLightColor * diffuse;
  }
  if (uFog == 1) {
    float f = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  fragColor = c;
}
